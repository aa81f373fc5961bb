// A cancellation through the windows' road, read back by the tax files and the books: cancelled
// at the authority (its reversal still to run) and after the whole run alike.

#include "framework/app/job_runner.h"
#include "invoicing/livros_fiscais.h"
#include "nfe/tests/cancelamento_fixture.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/sintegra_file.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// The month of the invoice's issue at branch 1.
struct MesDaNota {
    QDate inicio, fim;
    explicit MesDaNota(const QDate &emissao)
        : inicio(emissao.year(), emissao.month(), 1), fim(inicio.addMonths(1).addDays(-1))
    {
    }
};

} // namespace

TEST(NFeEstornoArquivosFiscais, OneCancelledStateForSpedContribuicoesSintegraAndTheBooks)
{
    const struct {
        const char *nome;
        std::function<void(Estorno &)> cancela;
        const char *flag;
    } casos[] = {
        {"cancelled at the authority, not yet reversed",
         [](Estorno &e) { e.cancelaNaAutoridade(); }, "I"},
        {"the cancellation window's whole run",
         [](Estorno &e) {
             e.caixas.answerYes();
             e.executa(kJustificativa);
         },
         "C"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Estorno e;
        c.cancela(e);
        db::Database &d = e.f.db();
        EXPECT_EQ(e.nfLanc("NFE_STATUS"), u"1"_s);
        EXPECT_EQ(e.nfLanc("FLAG"), QString::fromLatin1(c.flag));
        const MesDaNota mes(
            db::toDate(d.scalar(u"SELECT DT_EMISSAO FROM NF_LANC WHERE COD_LANC = ?"_s, {e.lanc})));

        // SPED Fiscal and EFD Contribuições write their C100 from the processed month.
        const taxbooks::PedidoProcessamentoEFD pedido{1, {1}, mes.inicio, mes.fim, 0};
        jobs::JobControl controle;
        const taxbooks::ResultadoProcessamentoEFD r = taxbooks::ProcessaRegistrosEFD(
            d, pedido, taxbooks::PreparaProcessamentoEFD(d, pedido), controle);
        ASSERT_TRUE(r.sucesso()) << r.erros.join(u'\n').toStdString();
        EXPECT_EQ(d.scalar(u"SELECT COD_SIT FROM NF_C100 WHERE NUM_DOC = ?"_s, {e.lanc}).toString(),
                  u"02"_s);

        // SINTEGRA's record 50 situation, from the same row.
        EXPECT_EQ(taxbooks::SituacaoSaidaSintegra(e.nfLanc("FLAG"), e.nfLanc("NFE_SITUACAO"),
                                                  e.nfLanc("NFE_STATUS"),
                                                  e.nfLanc("NFE_PROTOCOLO_NFE")),
                  u"S"_s);

        // The exit book keeps the line with its remark and leaves it out of the totals.
        const db::RowSet livro = invoicing::SP_ERP_CONSRELLIVSAI(d, {.PCOD_EMP = 1,
                                                                     .PCOD_DIV = 1,
                                                                     .PDT_INI = mes.inicio,
                                                                     .PDT_FIM = mes.fim,
                                                                     .PTIPO_DATA = 0});
        ASSERT_EQ(livro.size(), 1);
        EXPECT_EQ(livro.value(0, u"STATUS"_s).toString(), u"CANCELADA"_s);
        EXPECT_DOUBLE_EQ(livro.value(0, u"TOT_NF"_s).toDouble(), 0);
        EXPECT_DOUBLE_EQ(livro.value(0, u"TOT_ICMS"_s).toDouble(), 0);
    }
}
