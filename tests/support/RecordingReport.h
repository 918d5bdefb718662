// SPDX-License-Identifier: MIT
// An OperationReport that keeps everything the operations report, in order, for tests
// of the core without a window.
#pragma once

#include "core/OperationReport.h"

#include <map>
#include <string>
#include <vector>

class RecordingReport : public OperationReport {
public:
    // Log lines as they are, boxes as "[caption] text" ("[]" for the program's name),
    // in the order the user would have met them.
    std::vector<std::string> seen;
    // Only the log lines.
    std::vector<std::string> log;
    // What each field shows now; a field never shown is absent.
    std::map<InfoField, std::string> fields;
    std::vector<BoxKind> boxKinds;
    bool connected = false;
    bool writingFirmware = false;
    // The progress of every page written, and how the page phase began and ended.
    std::vector<PageProgress> progress;
    std::vector<std::uint32_t> pagesStarted;
    int pagesEnded = 0;

    void Log(const std::string& message) override;
    void Box(BoxKind kind, const std::string& caption, const std::string& text) override;
    void ShowField(InfoField field, const std::string& text) override;
    void ConnectionChanged(bool isConnected) override { connected = isConnected; }
    void FirmwareWriting(bool writing) override { writingFirmware = writing; }
    void PagesStarted(std::uint32_t pageCount) override { pagesStarted.push_back(pageCount); }
    void PageWritten(const PageProgress& page) override { progress.push_back(page); }
    void PagesEnded() override { ++pagesEnded; }

    // The bar's values, one per page written.
    std::vector<int> Percents() const;
};
