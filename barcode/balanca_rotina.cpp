#include "barcode/balanca_rotina.h"

#include "barcode/cadastro_balancas.h"

#include "framework/core/messages.h"
#include "framework/core/serial_scale_driver.h"
#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::barcode {

std::optional<BalancaCadastrada>
PesquisaBalancaRotina(db::Database &db, int empresa, const QString &rotina, const QString &estacao)
{
    try {
        QSqlQuery q = db.exec(
            QStringLiteral(
                "SELECT B.COD_BALANCA, B.DESCRICAO, B.MODELO, B.PORTA, B.BAUD_RATE, B.DATA_BITS,"
                " B.PARIDADE, B.STOP_BITS, B.HANDSHAKE, B.TIME_OUT, B.MULTIPLICADOR"
                " FROM TBALANCAS B JOIN TBALANCAS_ROTINAS R"
                " ON R.COD_EMP = B.COD_EMP AND R.COD_BALANCA = B.COD_BALANCA"
                " WHERE B.COD_EMP = ? AND R.ROTINA = ? AND R.ESTACAO = ? AND B.ATIVO = 'S'"
                " ORDER BY B.COD_BALANCA LIMIT 1"),
            {empresa, rotina, estacao});
        if (!q.next())
            return std::nullopt;
        BalancaCadastrada b;
        b.COD_BALANCA = q.value(0).toInt();
        b.DESCRICAO = q.value(1).toString().trimmed();
        b.MODELO = q.value(2).toString().trimmed();
        b.PORTA = q.value(3).toString().trimmed();
        b.BAUD_RATE = q.value(4).toInt();
        b.DATA_BITS = q.value(5).toInt();
        b.PARIDADE = q.value(6).toString().trimmed();
        b.STOP_BITS = q.value(7).toInt();
        b.HANDSHAKE = q.value(8).toString().trimmed();
        b.TIME_OUT = q.value(9).toInt();
        b.MULTIPLICADOR = q.value(10).toString().trimmed();
        return b;
    } catch (const std::exception &) {
        MensagemSistema(QStringLiteral("ERRO ao realizar pesquisa de configuração de balanças "
                                       "para a rotina ") +
                            rotina + QStringLiteral(" e estação ") + estacao + QStringLiteral(" !"),
                        QStringLiteral("E"));
        return std::nullopt;
    }
}

std::optional<ProtocoloBalanca> ProtocoloDoModeloBalanca(const QString &MODELO)
{
    bool ok = false;
    const int modelo = MODELO.trimmed().toInt(&ok);
    if (ok && (modelo == 1 || modelo == 2 || modelo == 16))
        return ProtocoloBalanca::EnqStxEtx;
    return std::nullopt;
}

int TempoEsperaBalanca(const BalancaCadastrada &b)
{
    return b.TIME_OUT > 0 ? b.TIME_OUT : 2000;
}

std::unique_ptr<ScaleDriver> ConfiguraBalanca(const BalancaCadastrada &b,
                                              const FabricaBalancaSerial &fabrica)
{
    if (!ProtocoloDoModeloBalanca(b.MODELO)) {
        MensagemSistema(QStringLiteral("Modelo de balança não suportado"), QStringLiteral("E"));
        return nullptr;
    }
    SerialScaleDriver::Line line;
    if (b.BAUD_RATE > 0)
        line.baudRate = b.BAUD_RATE;
    if (b.DATA_BITS > 0)
        line.dataBits = b.DATA_BITS;
    if (!b.PARIDADE.isEmpty())
        line.parity = b.PARIDADE.at(0).toLatin1();
    if (b.STOP_BITS > 0)
        line.stopBits = b.STOP_BITS;
    if (!b.HANDSHAKE.isEmpty())
        line.flowControl = b.HANDSHAKE.at(0).toLatin1();
    std::unique_ptr<ScaleDriver> driver =
        fabrica ? fabrica(b.PORTA, line, TempoEsperaBalanca(b))
                : std::make_unique<SerialScaleDriver>(DispositivoPortaBalanca(b.PORTA), line,
                                                      TempoEsperaBalanca(b));
    if (driver && driver->ConfiguraBalanca(0, 0) == 1)
        return driver;
    MensagemSistema(QStringLiteral("ERRO ao configurar balança ") + b.DESCRICAO +
                        QStringLiteral(" !"),
                    QStringLiteral("E"));
    return nullptr;
}

QString LePesoBalanca(int estado, const QByteArray &resposta)
{
    QString texto;
    for (const char ch : resposta) {
        const auto c = static_cast<unsigned char>(ch);
        const bool legivel = c == ' ' || c == '!' || (c >= '#' && c <= '&') ||
                             (c >= '(' && c <= '_') || (c >= 'a' && c <= '~');
        texto += (legivel ? QString(QLatin1Char(char(c))) : QStringLiteral("#%1").arg(c)) +
                 QLatin1Char(' ');
    }
    return LePesoBalanca(estado, texto);
}

QString LePesoBalanca(int estado, const QString &resposta)
{
    QString texto;
    switch (estado) {
    case 0:
        texto = QStringLiteral("TimeOut!\nColoque o produto sobre a balança!");
        break;
    case -1:
        texto = QStringLiteral("Peso instável!\nTente nova leitura");
        break;
    case -2:
        texto = QStringLiteral("Peso negativo!");
        break;
    case -10:
        texto = QStringLiteral("Sobrepeso!");
        break;
    default:
        texto = QStringLiteral("Não foi possível obter o peso da balança!");
        break;
    }
    return resposta + QLatin1Char('\n') + texto;
}

} // namespace tarvo::barcode
