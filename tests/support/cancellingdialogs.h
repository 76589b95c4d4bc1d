#pragma once
// A user who cancels every prompt: the base of the test doubles that
// answer the messages their own way (and perhaps an input box) and choose
// nothing else.

#include "core/dialogs.h"

namespace pultavo::test {

class CancellingDialogs : public Dialogs {
public:
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> password(const QString&, const QString&) override { return std::nullopt; }
    std::optional<std::int32_t> colour(std::int32_t) override { return std::nullopt; }
    std::optional<SaveFileAnswer> saveFile(const SaveFileRequest&) override { return std::nullopt; }
    std::optional<QStringList> openFiles(const OpenFilesRequest&) override { return std::nullopt; }
    std::optional<QString> folder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<int> choose(const QString&, const QString&, const QStringList&) override { return std::nullopt; }
    using Dialogs::message;
};

} // namespace pultavo::test
