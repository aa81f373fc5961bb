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
    // The line as a scale register row sets it: data bits 5 to 8; parity 'N', 'E', 'O', 'S' or
    // 'M'; stop bits 1 or 2; flow control 'N' none, 'R' RTS/CTS, 'X' XON/XOFF.
    struct Line {
        qint32 baudRate = 9600;
        int dataBits = 8;
        char parity = 'N';
        int stopBits = 1;
        char flowControl = 'N';
    };
    explicit SerialScaleDriver(QString portName, qint32 baudRate = 9600, int timeoutMs = 1000);
    SerialScaleDriver(QString portName, Line line, int timeoutMs);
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
    int EstadoUltimaLeitura() const override { return lastState_; }
    QString UltimoErro() const override { return lastError_; }
    QByteArray UltimaResposta() const override { return lastAnswer_; }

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
    Line line_;
    int timeoutMs_;
    std::unique_ptr<QSerialPort> port_;
    QString lastError_;
    int lastState_ = 0;
    QByteArray lastAnswer_;
};

} // namespace tarvo
