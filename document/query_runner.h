// The binding to the query wizard library for one query command: loads the
// library from the program folder, runs its wizard (entry 2) or reads a
// query file (entry 4), and cuts the command text it hands back into the
// connect string and the SQL text. Made by one command and destroyed when
// it ends, which destroys the query objects it got and unloads the library.
#pragma once
#include <string>
#include <vector>

class QUERY_RUNNER {
public:
    QUERY_RUNNER() = default;
    ~QUERY_RUNNER();
    QUERY_RUNNER(const QUERY_RUNNER &) = delete;
    QUERY_RUNNER &operator=(const QUERY_RUNNER &) = delete;

    // 1 when the library was loaded from the program folder, else 0.
    int Load();
    // Runs the wizard on the prior query object (or a new one); 0 when it
    // gave both a connect string and an SQL text, else -1.
    int RunWizard(void *query);
    // A query object read from the file, or null.
    void *LoadQueryFile(const std::string &path);

    std::string GetConnectString() const { return connectString; }
    std::string GetSqlText() const { return sqlText; }
    std::string GetQueryFile() const { return queryFile; }

    // The library's file name in the program folder.
    static constexpr const char *LIBRARY_FILE = "libkelmodbc.so";

private:
    void *Entry(unsigned number) const;
    // Remembers a query object to destroy when the command ends.
    void Keep(void *query);

    void *library = nullptr;
    std::string connectString;
    std::string sqlText;
    std::string queryFile; // nothing fills it
    std::vector<void *> queries;
};
