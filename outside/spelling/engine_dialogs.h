// The engine's own dialogs, modal over the caller's window: the options
// (what passes unchecked, and which main dictionaries the system has) and
// the dictionaries (the words of the user's word lists, to add and remove).
// Both answer 0 when closed.
#pragma once
#include "ssce.h"
#include "platform/ui/dialog.h"
#include <string>
#include <vector>

// "ssceam.tlx: en_US, installed", or "de_DE.dic: de_DE, the system has no
// dictionary for this language", for each name of the main lexicon list.
std::vector<std::string> MainDictionaryStatus(const std::string &mainLexFiles);

class SpellOptionsDialog : public Dialog {
public:
    enum : UINT { IDC_CAPITALIZED = 1001, IDC_ALL_CAPS, IDC_DIGITS, IDC_DOUBLED, IDC_DICTIONARIES = 1010 };
    explicit SpellOptionsDialog(Window *parent) : owner(parent) {}
    DialogTemplate Template() const;
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    Window *owner;
};

class LexiconDialog : public Dialog {
public:
    enum : UINT { IDC_LEXICON = 1020, IDC_WORDS, IDC_WORD, IDC_ADD_WORD, IDC_REMOVE_WORD };
    explicit LexiconDialog(Window *parent) : owner(parent) {}
    DialogTemplate Template() const;
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnLexiconChosen();
    void OnAddWord();
    void OnRemoveWord();
    // The word lists the settings name, as paths in the user's folder.
    const std::vector<std::string> &Paths() const { return paths; }

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    std::string CurrentPath() const;
    void FillWords();

    Window *owner;
    std::vector<std::string> paths;
};

S16 RunOptionsDialog(HWND parent);
S16 RunLexiconDialog(HWND parent);
