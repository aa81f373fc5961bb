#pragma once

// Company 1, portfolio 17 of bank 001 printed by CobreBem (nosso número 300, a recording CobreBem
// account in the collection module); load 20 carries invoice 900 of customer 7 (instalments of
// 100,00 due 10/04 and 10/05/2026) and invoice 901 of customer 8 (250,00 due 10/04), load 21
// invoice 902 of customer 7 (80,00 due 20/04).

#include "collection/collection_schema.h"
#include "collection/conta_cobrebem.h"
#include "collection/motor_cobrebem.h"
#include "collection/tdm_cobranca.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/boletos_romaneio.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDate>
#include <QSqlQuery>

#include <memory>

namespace boletos_romaneio_fixture {

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

inline const char *const kLinhas[] = {
    "INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'DISTRIBUIDORA SUL LTDA')",
    "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, ENDERECO, NUMERO, BAIRRO, CIDADE,"
    " UF, CEP) VALUES (1, 1, 'DISTRIBUIDORA SUL LTDA', '11222333000181', 'RUA DAS FLORES', '100',"
    " 'CENTRO', 'CURITIBA', 'PR', '80010000')",
    "INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 41, 'CURITIBA', 'PR'),"
    " (1, 42, 'SAO JOSE DOS PINHAIS DO SUL', 'PR')",
    "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, ENDERECO, NUMERO,"
    " BAIRRO, CEP, CIDADE, UF) VALUES (1, 7, 'MERCADO BOM PRECO', 'BOM', '11444777000161',"
    " 'AV BRASIL', '50', 'BATEL', '80020000', 41, 'PR'), (1, 8, 'EMPORIO <B>SAO JOAO</B> COMERCIO"
    " DE ALIMENTOS', 'SJ', '11444777000161', 'RUA XV', '9', 'CENTRO', '80030000', 42, 'PR')",
    "INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 5, '30/60')",
    "INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR,"
    " VLR_MIN_EMI) VALUES (1, 5, 1, 'NF', '001', '17', 10)",
    "INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '001', 'BANCO DO BRASIL')",
    "INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO, AGENCIA,"
    " CONTACORRENTE, COD_CEDENTE, TIPODOCCOB, NOSSONUMERO, TEXTOINSTCAIXA) VALUES (1, '001', '17',"
    " 'COBRANCA SIMPLES', 'COBREBEM', '1234', '56789', '998877', 'DM', 300,"
    " 'Não receber após 30 dias')",
    "INSERT INTO CR_PARAMETROS (DATA_EMISSAO_BOLETO, DEF_BAN_CAR_BOLETOS,"
    " HAB_AGRUPAMENTO_BOL_ROMCARGA) VALUES (0, 'N', 'N')",
};

struct BoletosRomaneioFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema,
                                    collection::registerCollectionSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    collection::TdmCobranca dm{db};
    receivables::Tdm_crp crp{db};
    db::Dataset filiais{db};
    collection::ContaCobreBemGravador *conta = nullptr;

    BoletosRomaneioFixture()
    {
        for (const char *sql : kLinhas)
            db.exec(QString::fromUtf8(sql));
        titulo(20, 900, 7, {{1, QDate(2026, 4, 10), 100}, {2, QDate(2026, 5, 10), 100}});
        titulo(20, 901, 8, {{1, QDate(2026, 4, 10), 250}});
        titulo(21, 902, 7, {{1, QDate(2026, 4, 20), 80}});
        filiais.setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = 1"_s);
        filiais.Open();
        instalaConta(dm, conta);
    }

    static void instalaConta(collection::TdmCobranca &modulo,
                             collection::ContaCobreBemGravador *&gravador)
    {
        auto c = std::make_unique<collection::ContaCobreBemGravador>();
        gravador = c.get();
        modulo.InstalaMotores(std::make_unique<collection::MotorCobreBem>(std::move(c)), nullptr,
                              nullptr);
    }

    struct Parcela {
        int numero;
        QDate vencimento;
        double valor;
    };
    void titulo(int romId, int nf, int cliente, const QList<Parcela> &parcelas)
    {
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " COD_PAGTO, SITUACAO, OPERACAO) VALUES (1, 1, ?, 'NF', '1', ?, ?, 5, 'A', 'E')"_s,
                {nf, cliente, QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        for (const Parcela &p : parcelas)
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR, SITUACAO) VALUES (1, 1, ?, 'NF', '1', ?, ?, ?, 'A')"_s,
                    {nf, p.numero, QDateTime(p.vencimento, QTime(0, 0)), p.valor});
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO, SEQ) VALUES (1, ?, ?, 'NF', '1', 1, '1', ?)"_s,
                {romId, nf, nf - 899});
    }

    ResultadoBoletosRomaneio emite(int romId, const QString &banco = u"001"_s,
                                   const QString &carteira = u"17"_s, int filial = 0)
    {
        EmissaoBoletosRomaneio e(dm, crp, filiais, 1);
        return e.Executa({romId, filial, banco, carteira});
    }
    void carteira(const QString &set)
    {
        db.exec(u"UPDATE CB_CARCOB SET "_s + set + u" WHERE COD_BAN = '001' AND COD_CAR = '17'"_s);
    }
    void parametros(const QString &set) { db.exec(u"UPDATE CR_PARAMETROS SET "_s + set); }
    QList<qint64> bolIds()
    {
        QList<qint64> ids;
        QSqlQuery q = db.exec(u"SELECT COALESCE(BOLID, 0) FROM CR_PARCELAS ORDER BY TITULO,"
                              " PARCELA"_s);
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }
    int boletos() { return db.scalar(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA"_s).toInt(); }
    qint64 nossoNumero()
    {
        return db.scalar(u"SELECT NOSSONUMERO FROM CB_CARCOB WHERE COD_CAR = '17'"_s).toLongLong();
    }
    QStringList registro(const QString &prefixo) const
    {
        QStringList linhas;
        for (const QString &l : conta->registro)
            if (l.startsWith(prefixo))
                linhas << l;
        return linhas;
    }
};

} // namespace boletos_romaneio_fixture
