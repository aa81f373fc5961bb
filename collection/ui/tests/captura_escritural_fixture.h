/*
 * Prepares what the capture tests start from: a company with its portfolio and remitted boletos in
 * the database, and a temporary folder for the return file. A test lists its details as
 * DetalheRetorno values, retorno() turns them into 400-position lines, grava() writes the bytes
 * and captura() runs the capture with the prepared pedido. The remaining helpers read back what
 * the capture left in the folder and the database.
 */
#pragma once

// A company whose boletos 8001–8003 (titles 10–12, 100,00 each, branch 1) were remitted on the
// program's own Santander 400 portfolio 033/101, and the bank's return file built from them
// under a home folder whose path holds a dot.

#include "collection/captura_escritural.h"

#include "collection/engine/tests/engine_fixtures.h"
#include "collection/motor_ry_boleto.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "receivables/tests/settlement_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::receivables::testing {

using collection::engine::testing::joinLines;
using collection::engine::testing::joinReturn;
using collection::engine::testing::LineBuilder;

// One detail record of the return: occurrence, boleto, values in cents.
struct DetalheRetorno {
    // Tests fill these fields by position, so {"06", 8002, 10000, 10250, 0, 250} means face value
    // 100,00, received 102,50, no discount and 2,50 interest. Changing the order silently changes
    // those details.
    QByteArray ocorrencia = "06";
    int boleto = 8001;
    qint64 documento = 10000; // face value
    qint64 recebido = 10000;
    qint64 desconto = 0;
    qint64 juros = 0;
    qint64 despesa = 0; // the bank's collection fee
};

struct CapturaEscrituralFixture : SettlementFixture {
    QTemporaryDir home;
    QString pasta;
    PedidoCapturaEscritural pedido;

    CapturaEscrituralFixture()
    {
        setHomeFolder(home.filePath(QStringLiteral("casa.tarvo")));
        pasta = homePath(QStringLiteral("retornos"));
        QDir().mkpath(pasta);
        // Some values here decide later outcomes: '09' in COD_OCO_LIQ1 makes that occurrence a
        // settlement for this portfolio, '.OK' is the extension a captured file receives, and
        // document 99888777000166 is registered, but for company 2.
        const char *const rows[] = {
            "INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, UF) VALUES (1, 'DISTRIBUIDORA', 'MG')",
            "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
            " (1, 1, 'DISTRIBUIDORA EXEMPLO', '11222333000181'),"
            " (1, 2, 'FILIAL', '11444777000161'), (2, 1, 'OUTRA EMPRESA', '99888777000166')",
            "INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
            " DIG_BANCO) VALUES (1, 1, '033', 'RycobSantander', 7)",
            "INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
            " COD_TIPO_COBRANCA, AGENCIA, CONTACORRENTE, DIGITO_CONTA, COD_CEDENTE,"
            " CODIGO_TRANSMISSAO, LAYOUT_ARQ_REM, NOVO_MODELO_CAP, VR_RECEBIDO,"
            " COD_OCO_LIQ1, EXTREMESSA, EXTREMESSAPOSCAP, CARTEIRA) VALUES (1, '033', '101',"
            " 'SIMPLES', 'Ry', 1, '1234', '130012345', '6', '1234567', '123400001234567',"
            " 'CNAB400', 'S', 'S', '09', '.RET', '.OK', '101')",
        };
        for (const char *sql : rows)
            db.exec(QString::fromLatin1(sql));
        db.exec(QStringLiteral("UPDATE TCLIENTES SET CNPJ = '55666777000100'"));
        for (const int t : {10, 11, 12}) {
            // Title 10 gives boleto 8001 and title 12 gives 8003. The same number goes into BOLID,
            // NOSSONUMERO and, as text, SEUNUMERO, which ties instalment and boleto together.
            const int bolid = 7991 + t;
            db.exec(
                QStringLiteral("UPDATE CR_PARCELAS SET BOLID = ?, BANCOB = '033', CARCOB = '101',"
                               " DT_GER_ARQ_REM = ? WHERE TITULO = ?"),
                {bolid, QDate(2026, 11, 2).startOfDay(), t});
            db.exec(
                QStringLiteral("INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO,"
                               " COD_BAN, COD_CAR, FLAG, DT_VENCTO, DT_EMISSAO) VALUES (1, ?, ?,"
                               " '033', '101', '1', ?, ?)"),
                {bolid, QString::number(bolid), QDate(2026, 12, 1).startOfDay(),
                 QDate(2026, 11, 1).startOfDay()});
        }
        pedido.usuario = usuario;
        pedido.codUsuario = 1;
        pedido.banco = QStringLiteral("033 - SANTANDER");
        pedido.carteira = QStringLiteral("101-SIMPLES");
        pedido.filial = 1;
        pedido.caminho = QDir(pasta).filePath(QStringLiteral("CB0212.RET"));
        pedido.formaPagto = QStringLiteral("001-DINHEIRO");
    }

    // Zero-filled to 13 digits: 10000 becomes 0000000010000. The value must not be negative or
    // longer than that, since rightJustified would put zeros before the minus sign and does not
    // cut here.
    static QByteArray centavos(qint64 v) { return QByteArray::number(v).rightJustified(13, '0'); }

    static QByteArray detalhe(const DetalheRetorno &d)
    {
        // Positions count from 1. Dates are day, month, year: the occurrence at 111 is 2 December
        // 2026, the due date at 147 is the 1st. The account 130012345-6 is split: eight digits at
        // 22, the ninth at 384 and the check digit at 385.
        return LineBuilder(400)
            .at(1, "1")
            .at(2, "02")
            .at(4, "11222333000181")
            .at(18, "1234")
            .at(22, "13001234")
            .at(38, QByteArray::number(d.boleto))
            .at(63, QByteArray::number(d.boleto).rightJustified(7, '0') + "9")
            .at(108, "5")
            .at(109, d.ocorrencia)
            .at(111, "021226")
            .at(117, "NF")
            .at(135, "00")
            .at(147, "011226")
            .at(153, centavos(d.documento))
            .at(174, "01")
            .at(176, centavos(d.despesa))
            .at(202, centavos(d.juros))
            .at(241, centavos(d.desconto))
            .at(254, centavos(d.recebido))
            .at(296, "031226")
            .at(302, "CLIENTE")
            .at(384, "5")
            .at(385, "6")
            .line;
    }

    // The header, the details and the trailer.
    static QByteArray retorno(const QList<DetalheRetorno> &detalhes)
    {
        // An empty list gives header and trailer alone, a return without titles. Once joined,
        // lines start 402 bytes apart, line end included, and tests patch fields by that offset.
        QList<QByteArray> linhas{LineBuilder(400)
                                     .at(1, "02RETORNO01COBRANCA")
                                     .at(47, "DISTRIBUIDORA EXEMPLO")
                                     .at(77, "033")
                                     .at(80, "SANTANDER")
                                     .at(95, "021226")
                                     .line};
        for (const DetalheRetorno &d : detalhes)
            linhas << detalhe(d);
        linhas << LineBuilder(400).at(1, "9").line;
        return joinReturn(linhas);
    }

    // Replaces a file of the same name. It leaves pedido.caminho alone, so a test that passes
    // another nome must also point the request to it.
    void grava(const QByteArray &bytes, const QString &nome = QStringLiteral("CB0212.RET"))
    {
        QFile f(QDir(pasta).filePath(nome));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }

    // Through the one capture call, with the program's own engine and no pack installed.
    ResultadoCapturaEscritural captura()
    {
        collection::MotorRyBoleto ry;
        collection::MotorBoletoNaoInstalado acbr(collection::TipoMotorBoleto::ACBr);
        return CapturaRetornoEscritural(db, ry, acbr, pedido);
    }

    // Sorted by name and with hidden files, so a comparison with the full list also catches a
    // leftover or an extra copy.
    QStringList arquivos() const { return QDir(pasta).entryList(QDir::Files | QDir::Hidden); }
    int pagas()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"));
    }
    int auditorias()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM CB_AUDIT_REMRET WHERE TIPO = 'RET'"));
    }
};

} // namespace tarvo::receivables::testing
