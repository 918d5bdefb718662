// SPDX-License-Identifier: MIT
#include "RecordingReport.h"

// Keeps log lines and boxes in one shared sequence, so their relative order can be checked, while
// a field keeps only its latest text: showing one twice leaves a single entry.
void RecordingReport::Log(const std::string& message) {
    seen.push_back(message);
    log.push_back(message);
}

void RecordingReport::Box(BoxKind kind, const std::string& caption, const std::string& text) {
    seen.push_back("[" + caption + "] " + text);
    boxKinds.push_back(kind);
}

void RecordingReport::ShowField(InfoField field, const std::string& text) {
    fields[field] = text;
}

std::vector<int> RecordingReport::Percents() const {
    std::vector<int> percents;
    for (const PageProgress& page : progress)
        percents.push_back(page.percent);
    return percents;
}
