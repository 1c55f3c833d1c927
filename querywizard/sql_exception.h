// An ODBC failure with the driver's message, SQL state and native error.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

class CSQLException : public std::runtime_error {
public:
    CSQLException(std::string message, std::string sqlState, int32_t nativeError)
        : std::runtime_error(message), message(std::move(message)), sqlState(std::move(sqlState)),
          nativeError(nativeError)
    {
    }

    std::string GetErrorMessage() const { return message; }
    const std::string &GetSqlState() const { return sqlState; }
    int32_t GetNativeError() const { return nativeError; }

private:
    std::string message;
    std::string sqlState;
    int32_t nativeError;
};
