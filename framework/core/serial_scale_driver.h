#pragma once

#include "framework/core/scale.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace tarvo {

// Counter scale on a serial port, 8N1 without flow control. Protocol, common to many counter
// scales: the computer sends ENQ (0x05); the scale answers STX (0x02), five ASCII digits and
// ETX (0x03); the digits are the weight with three implied decimals ("01234" = 1,234 kg).
// Letters in place of digits (sent while the weight is unstable, negative or over capacity)
// are no weight. The weight type of ObtemInformacao does not apply to this protocol.
class SerialScaleDriver final : public ScaleDriver {
public:
    explicit SerialScaleDriver(QString portName, qint32 baudRate = 9600, int timeoutMs = 1000);
    ~SerialScaleDriver() override;

    // 1 when the port opens (it is closed again unless a reading is under way).
    int ConfiguraBalanca(int reserved, int windowHandle) override;
    // Opens the port; 1 when open.
    int InicializaLeitura(int reserved) override;
    // The five digits as a number; 0 on failure (see ExibeMsgErro).
    double ObtemInformacao(int reserved, int weightType) override;
    int ExibeMsgErro(int windowHandle) override;
    // Closes the port.
    int FinalizaLeitura(int reserved) override;

    // The last failure in Portuguese; empty when the last operation succeeded.
    const QString &lastError() const { return lastError_; }

    enum class FrameStatus { Incomplete, Weight, Invalid };
    struct Frame {
        FrameStatus status = FrameStatus::Incomplete;
        int weight = 0;
    };
    // Reads the answer received so far; bytes before STX are ignored.
    static Frame parseFrame(const QByteArray &received);

private:
    bool openPort();

    QString portName_;
    qint32 baudRate_;
    int timeoutMs_;
    std::unique_ptr<QSerialPort> port_;
    QString lastError_;
};

} // namespace tarvo
