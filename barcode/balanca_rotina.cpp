#include "barcode/balanca_rotina.h"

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

std::unique_ptr<ScaleDriver> ConfiguraBalanca(const BalancaCadastrada &b)
{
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
    auto driver =
        std::make_unique<SerialScaleDriver>(b.PORTA, line, b.TIME_OUT > 0 ? b.TIME_OUT : 2000);
    if (driver->ConfiguraBalanca(0, 0) == 1)
        return driver;
    MensagemSistema(QStringLiteral("ERRO ao configurar balança ") + b.DESCRICAO +
                        QStringLiteral(" !"),
                    QStringLiteral("E"));
    return nullptr;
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
