#!/usr/bin/perl
# Makes outline_orders.xls from outline_orders.txt with Spreadsheet::WriteExcel
# (Debian's libspreadsheet-writeexcel-perl): each line's leading tabs give
# its column, empty lines stay empty rows.
use strict;
use warnings;
use Spreadsheet::WriteExcel;

my ($in, $out) = @ARGV;
open(my $text, '<', $in) or die "$in: $!";
my $book = Spreadsheet::WriteExcel->new($out) or die "$out: $!";
my $sheet = $book->add_worksheet('Outline');
my $row = 0;
while (my $line = <$text>) {
    chomp $line;
    my ($tabs, $rest) = $line =~ /^(\t*)(.*)$/;
    $sheet->write_string($row, length $tabs, $rest) if length $rest;
    ++$row;
}
$book->close();
