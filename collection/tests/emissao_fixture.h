#pragma once

// The issue list's company: customer 10 with title 1520 (NF, series 1, payment condition 5) of
// three open instalments, beside a paid one, one with a boleto and a forecast title; wallets 17
// (nosso número 300, the condition's) and 18 (700) of bank 001, both of the program's own engine,
// and recording engines in the collection module.

#include "collection/motor_boleto.h"
#include "collection/emissao_boleto.h"
#include "receivables/tests/boleto_fixture.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace emissao_fixture {

// Instalments of 100,00 due 10/03, 10/04 and 10/05/2024.
struct EmissaoFixture : boleto_fixture::BoletoFixture {
    QTemporaryDir pasta;
    tarvo::collection::MotorBoletoGravador *cobreBem = nullptr;
    tarvo::collection::MotorBoletoGravador *acbr = nullptr;
    tarvo::collection::MotorBoletoGravador *ry = nullptr;

    explicit EmissaoFixture(bool gravadores = true)
    {
        for (const char *nome : {"001.bmp", "748.bmp", "boleto.fr3"}) {
            QFile f(pasta.filePath(QString::fromLatin1(nome)));
            f.open(QIODevice::WriteOnly);
        }
        if (gravadores) {
            auto c = std::make_unique<tarvo::collection::MotorBoletoGravador>(
                tarvo::collection::TipoMotorBoleto::CobreBem);
            auto a = std::make_unique<tarvo::collection::MotorBoletoGravador>(
                tarvo::collection::TipoMotorBoleto::ACBr);
            auto r = std::make_unique<tarvo::collection::MotorBoletoGravador>(
                tarvo::collection::TipoMotorBoleto::Ry);
            cobreBem = c.get();
            acbr = a.get();
            ry = r.get();
            dm.InstalaOutroMotorCobreBem(std::move(c));
            dm.InstalaMotores(nullptr, std::move(a), std::move(r));
        }
        db.exec(QStringLiteral(
            "INSERT INTO CR_PARAMETROS (DATA_EMISSAO_BOLETO, DEF_BAN_CAR_BOLETOS,"
            " MSG_INST_CAIXA_DESC_TOTAL) VALUES (0, 'N', 'Conceder desconto de R$ #VALOR"
            " até #DATA')"));
        db.exec(QStringLiteral("UPDATE CB_CARCOB SET TIPO_IMPRESSAO = 'Ry', DIRARQLOGOTIPO = ?,"
                               " DIR_IMPRESSAO_ACBR = ?"),
                {pasta.path() + QStringLiteral("/"), pasta.filePath(QStringLiteral("boleto.fr3"))});
        db.exec(QStringLiteral(
                    "INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, TIPO_IMPRESSAO, AGENCIA,"
                    " CONTACORRENTE, NOSSONUMERO, DIRARQLOGOTIPO, DIR_IMPRESSAO_ACBR) VALUES"
                    " (1, '001', '18', 'Ry', '1234', '56789', 700, ?, ?)"),
                {pasta.path() + QStringLiteral("/"), pasta.filePath(QStringLiteral("boleto.fr3"))});
        db.exec(QStringLiteral("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                               " (1, 41, 'CURITIBA', 'PR')"));
        db.exec(QStringLiteral(
            "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,"
            " ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF) VALUES (1, 10, 'MERCADO BOM PRECO',"
            " 'BOM PRECO', '11444777000161', 'AV BRASIL', '50', 'BATEL', '80020000', 41,"
            " 'PR')"));
        db.exec(QStringLiteral(
            "INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 5, '30/60/90')"));
        db.exec(
            QStringLiteral("INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN,"
                           " COD_CAR, VLR_MIN_EMI) VALUES (1, 5, 1, 'NF', '001', '17', 50)"));
        titulo(1520, QStringLiteral("E"));
        for (int p = 1; p <= 3; ++p)
            parcela(1520, p, QDate(2024, 2 + p, 10));
        parcela(1520, 4, QDate(2024, 6, 10));
        db.exec(QStringLiteral("UPDATE CR_PARCELAS SET DT_PAGTO = '2024-02-01' WHERE PARCELA = 4"));
        parcela(1520, 5, QDate(2024, 7, 10));
        db.exec(QStringLiteral("UPDATE CR_PARCELAS SET BOLID = 99 WHERE PARCELA = 5"));
        titulo(1600, QStringLiteral("P"));
        parcela(1600, 1, QDate(2024, 3, 10));
    }

    void titulo(int numero, const QString &operacao)
    {
        db.exec(
            QStringLiteral(
                "INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " COD_PAGTO, SITUACAO, OPERACAO) VALUES (1, 1, ?, 'NF', '1', 10, ?, 5, 'A', ?)"),
            {numero, QDateTime(QDate(2024, 2, 9), QTime(0, 0)), operacao});
    }
    void parcela(int titulo, int numero, const QDate &vencimento, double valor = 100)
    {
        db.exec(QStringLiteral(
                    "INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR, SITUACAO) VALUES (1, 1, ?, 'NF', '1', ?, ?, ?, 'A')"),
                {titulo, numero, QDateTime(vencimento, QTime(0, 0)), valor});
    }
    QList<tarvo::receivables::BoletoEmissao> lista(int agrupamento = 0)
    {
        using namespace tarvo::receivables;
        FiltroEmissaoBoletos f;
        f.empresa = 1;
        f.agrupamento = agrupamento;
        QList<BoletoEmissao> l = PesquisaBoletosEmitir(db, f);
        for (BoletoEmissao &b : l)
            b.seleciona = true;
        return l;
    }
    tarvo::receivables::EmissaoBoletos emissao()
    {
        return tarvo::receivables::EmissaoBoletos(dm, crp, filiais, 1);
    }
    int boletos()
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CB_BOLETOCOBRANCA")).toInt();
    }
    qint64 nossoNumero(const char *carteira = "17")
    {
        return db
            .scalar(QStringLiteral(
                        "SELECT NOSSONUMERO FROM CB_CARCOB WHERE COD_BAN = '001' AND COD_CAR = ?"),
                    {QString::fromLatin1(carteira)})
            .toLongLong();
    }
    QList<qint64> bolIds()
    {
        QList<qint64> ids;
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT BOLID FROM CR_PARCELAS WHERE TITULO = 1520 AND PARCELA"
                                   " <= 3 ORDER BY PARCELA"));
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }
};

} // namespace emissao_fixture
