#pragma once

// Company 1 and user 7 as the collection route windows see them: route 60 (situation '1')
// holding instalment 1 of the titles 10, 11 and 12 (branch 1 "MATRIZ", type "NF", series "1",
// 100,00 each); title 13 is open but not in the route; payment forms 1 money and 2 cheque. The route module stands as the program
// makes it at start, and the windows are opened as the route receipt opens them, modally.

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/contadores_receber.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/tdm_roma_cob.h"

#include <QLineEdit>

namespace tarvo::collection::testing {

struct RomaCobFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, invoicing::registerInvoicingSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
         collection::registerCollectionSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    receivables::TdmRomaCob dm{db};

    RomaCobFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = QStringLiteral("ANA");
        db::TRyApplicationContext::SetUserData(user);
        const char *const rows[] = {
            "INSERT INTO TPARAMETROS (COD_EMP, LOTE_COB) VALUES (1, 0)",
            "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1, 'DINHEIRO',"
            " 'N')",
            "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 2, 'CHEQUE', 'S')",
            "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')",
            "INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (1, 'NF', 'NOTA')",
            "INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (1, 'PD', 'PEDIDO')",
            "INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, SITUACAO, COD_VEND) VALUES (1, 60, '1', 3)",
            "INSERT INTO CR_OCORRENCIAROMANEIO (COD_ORM, DESCRICAO, COD_EMP) VALUES (4,"
            " 'CLIENTE AUSENTE', 1)",
        };
        for (const char *sql : rows)
            db.exec(QString::fromLatin1(sql));
        for (int numero : {10, 11, 12, 13})
            titulo(numero);
        for (int numero : {10, 11, 12})
            receivables::InsereItemRomaneioCobranca(db, 1, 60, nf(numero));
    }
    ~RomaCobFixture()
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
    }

    void titulo(int numero)
    {
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA,"
                               " RAZAO_SOCIAL) VALUES (1, ?, ?, ?)"),
                {numero, QStringLiteral("CLIENTE %1").arg(numero),
                 QStringLiteral("CLIENTE %1 LTDA").arg(numero)});
        db.exec(QStringLiteral("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                               " COD_CLI, DATA, VALOR, OPERACAO) VALUES (1, 1, ?, 'NF', '1', ?, ?,"
                               " 100, 'E')"),
                {numero, numero, QDateTime(QDate(2026, 11, 1), QTime())});
        db.exec(QStringLiteral("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
                               " PARCELA, DT_VECTO, VR_PAR, SITUACAO) VALUES (1, 1, ?, 'NF', '1',"
                               " 1, ?, 100, 'A')"),
                {numero, QDateTime(QDate(2026, 12, 1), QTime())});
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }

    static receivables::TituloRomaneio nf(int numero)
    {
        return {1, QStringLiteral("NF"), numero, QStringLiteral("1"), 1};
    }

    // A receipt of the route written earlier: the titles with one payment line.
    int loteGravado(const QList<int> &titulos, double pago)
    {
        for (int t : titulos) {
            receivables::RecebimentoParcela r;
            r.codEmp = 1;
            r.codFil = 1;
            r.titulo = t;
            r.tipo = QStringLiteral("NF");
            r.serie = QStringLiteral("1");
            r.parcela = 1;
            r.romId = 60;
            r.valorDocto = 100;
            r.tipoLiq = QStringLiteral("LIQ.TOT");
            dm.AdicionaRecebimento(r);
        }
        receivables::PagamentoRecebimento p;
        p.codFpg = 1;
        p.valorPago = pago;
        p.dataPagto = QDate(2026, 12, 5);
        p.dataMovto = QDate(2026, 12, 6);
        dm.AdicionaPagamento(p);
        receivables::Calc_Vlr_Pago_Roma_Lote(dm);
        QList<receivables::RecebimentoParcela> rows = dm.Recebimentos();
        const int lote = receivables::GravaBaixaLoteRomaneioCobranca(db, rows, dm.Pagamentos(), 60);
        dm.EsvaziaTemporarios();
        return lote;
    }

    // Types a title into a window's number, instalment and series and leaves the series.
    template <class Janela> void digita(Janela &w, int numero)
    {
        w.edtNumPed->setText(QString::number(numero));
        w.edtPar->setText(QStringLiteral("1"));
        w.edtSerie->setText(QStringLiteral("1"));
        w.edtSerieExit();
    }
};

} // namespace tarvo::collection::testing
