// The statement-plan guard of the fiscal books and reports: each routine run over a year of
// invoices with every statement recorded. It fails when a statement's plan reads a big table
// (NF_LANC, NF_LANC_ITEM, TCLIENTES, CE_PRODUTOS) whole, or when one runs once per invoice.

#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "invoicing/relatorios_fiscais.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "invoicing/tests/support/livros_fiscais_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::invoicing::testing::LivrosFixture;

namespace {

constexpr int kNotas = 240;

// A year of invoices of both branches, two items each, around the month of the books.
void anoDeNotas(db::Database &db)
{
    db::Transaction tx(db);
    for (int n = 0; n < kNotas; ++n) {
        const int lanc = 1000 + n;
        const QDate dia = QDate(2023, 6, 1).addDays(n * 2);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP,"
                " DT_EMISSAO, DT_SAIDA, VR_NF, FLAG) VALUES (1, ?, ?, ?, '2', 2, '5102', ?, ?,"
                " 20, 'I')"_s,
                {1 + n % 2, lanc, lanc, QDateTime(dia, QTime(9, 0)),
                 QDateTime(dia.addDays(1), QTime(9, 0))});
        for (int item = 1; item <= 2; ++item)
            db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                    " SIT_TRIB, QTD, VR_TOTAL, ICMS, BC_ICMS, VR_ICMS) VALUES (1, ?, ?, ?, '100',"
                    " '000', 1, 10, 18, 10, 1.8)"_s,
                    {1 + n % 2, lanc, item});
    }
    tx.commit();
}

QVariantMap parametros(int branch, int tipoData)
{
    const QDateTime ini(LivrosFixture::kInicio, QTime(0, 0));
    const QDateTime fim(LivrosFixture::kFim, QTime(0, 0));
    return {{u"@PCOD_EMP"_s, 1},
            {u"@PCOD_DIV"_s, branch},
            {u"@PCOD_FIL"_s, branch},
            {u"@PDT_INI"_s, ini},
            {u"@PDT_FIM"_s, fim},
            {u"@PDT_INICIAL"_s, ini},
            {u"@PDT_FINAL"_s, fim},
            {u"@PDATA_INI"_s, ini},
            {u"@PDATA_FIM"_s, fim},
            {u"@PTIPO_DATA"_s, tipoData},
            {u"@PCFOP"_s, u"0000"_s},
            {u"@PTIPO"_s, 0},
            {u"@PTODAS_FIL"_s, branch == 0 ? u"S"_s : u"N"_s},
            {u"@PSALDONEGAT"_s, u"T"_s}};
}

// Only the parameters the routine declares.
QVariantMap seus(const QString &routine, const QVariantMap &all)
{
    QVariantMap out;
    for (const db::RoutineParameter &p : db::findRoutine(routine)->parameters)
        out.insert(p.name, all.value(p.name));
    return out;
}

} // namespace

TEST(GuardaPlanosLivrosFiscais, TheBooksAndReportsReadNoBigTableWholeAndNothingPerInvoice)
{
    FiscalDatabase f;
    LivrosFixture l(f.db());
    l.mesDeSaidas();
    l.mesDeEntradas();
    anoDeNotas(f.db());
    const QStringList rotinas{u"SP_ERP_CONSRELLIVSAI"_s,
                              u"SP_ERP_CONS_LIVRO_SAIDA"_s,
                              u"SP_ERP_LIVRO_FISCAL_SAIDA_SINT"_s,
                              u"SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC"_s,
                              u"SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF"_s,
                              u"SP_ERP_CONSRELLIVENT"_s,
                              u"SP_ERP_CONS_LIVRO_ENTRADA"_s,
                              u"SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA"_s,
                              u"SP_ERP_CONSULTA_FATURAMENTO"_s,
                              u"SP_ERP_CONSULTA_CANCELADAS"_s,
                              u"SP_ERP_CONSULTA_DENEGADAS"_s,
                              u"SP_ERP_CONSULTA_PRODUTOS_EMITIDOS"_s,
                              u"SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS"_s,
                              u"SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS"_s,
                              u"SP_ERP_LISTAGEMANALITICA_SAIDAS"_s,
                              u"SP_ERP_CONSPISCOFINS"_s};
    db::StatementRecorder gravador;
    f.db().setStatementRecorder(&gravador);
    for (const QString &r : rotinas)
        for (const int branch : {0, 1})
            for (const int tipo : {0, 1, 2})
                db::callRoutine(f.db(), r, seus(r, parametros(branch, tipo)));
    invoicing::FiltroCanhotos canhotos;
    canhotos.empresa = 1;
    canhotos.inicio = LivrosFixture::kInicio;
    canhotos.fim = LivrosFixture::kFim;
    canhotos.listaLivre = u"101,102,104"_s;
    invoicing::ConsultaCanhotos(f.db(), canhotos);
    f.db().setStatementRecorder(nullptr);

    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db(), gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
    // Each routine runs a few statements whatever the number of invoices.
    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(gravador.statements(), 200))
        ADD_FAILURE() << "runs " << c.runs << " times\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
}
