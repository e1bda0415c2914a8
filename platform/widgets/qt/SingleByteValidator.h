#pragma once

#include <QValidator>

namespace velmora::platform {

// Keeps a line field single-byte: each character typed or pasted that the
// system code page lacks becomes '?' before the field takes it.
class SingleByteValidator : public QValidator {
public:
    explicit SingleByteValidator(QObject* parent = nullptr) : QValidator(parent) {}

    State validate(QString& input, int& position) const override;
};

} // namespace velmora::platform
