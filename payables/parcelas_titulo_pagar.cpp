/*
 * Fills the TB_PARCELAS dataset with a title's instalments, by hand or in bulk. By hand takes two
 * calls, one that opens a row and one that checks and posts it, with the dataset's state linking
 * them. The bulk generators check their input and compute the amounts first, then empty the
 * dataset and append rows that are posted at once.
 */
#include "payables/parcelas_titulo_pagar.h"

#include "commercial/payment_terms.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "payables/tdm_pagar.h"

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

db::Field &campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

// Cancel is called in Edit or Insert alone; a half-typed row is dropped instead of being carried
// into the next step.
void cancelaEdicao(db::Dataset &d)
{
    if (d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert)
        d.Cancel();
}

// Each Delete takes a row out, so the loop tests for emptiness and does not advance the cursor.
void excluiTodas(db::Dataset &d)
{
    cancelaEdicao(d);
    d.First();
    while (!d.IsEmpty())
        d.Delete();
}

// Appends and posts one complete row; the due date also becomes the original due date.
void acrescenta(db::Dataset &d, const TituloEmEntrada &t, int parcela, double valor,
                const QDate &vencto)
{
    d.Append();
    campo(d, "COD_EMPR").SetValue(t.empresa);
    campo(d, "COD_FORN").SetValue(t.fornecedor);
    campo(d, "COD_TITULO").SetValue(t.titulo);
    campo(d, "TIPO").SetValue(t.tipo.trimmed());
    campo(d, "PARCELA").SetValue(parcela);
    campo(d, "VR_PARCELA").SetValue(valor);
    campo(d, "DT_VENCTO").SetValue(vencto);
    campo(d, "DT_VENCTO_ORIG").SetValue(vencto);
    d.Post();
}

} // namespace

void NovaParcelaIndividual(Tdm_pagar &dm, const TituloEmEntrada &t)
{
    db::Dataset &d = dm.TB_PARCELAS;
    cancelaEdicao(d);
    // Counted after the cancel, so an abandoned row does not use up a number: with 3 rows there,
    // the new one is 4.
    const int proxima = d.RecordCount() + 1;
    d.Append();
    campo(d, "COD_EMPR").SetValue(t.empresa);
    campo(d, "COD_FORN").SetValue(t.fornecedor);
    campo(d, "COD_TITULO").SetValue(t.titulo);
    campo(d, "TIPO").SetValue(t.tipo.trimmed());
    campo(d, "PARCELA").SetValue(proxima);
}

void GravaParcelaIndividual(Tdm_pagar &dm)
{
    db::Dataset &d = dm.TB_PARCELAS;
    // With no row open there is nothing to post, and the call returns without an error.
    if (d.State() != db::DatasetState::Edit && d.State() != db::DatasetState::Insert)
        return;
    if (campo(d, "VR_PARCELA").IsNull())
        throw Error(u"Informe o valor da parcela!"_s);
    if (campo(d, "DT_VENCTO").IsNull())
        throw Error(u"Informe a data de vencimento!"_s);
    campo(d, "DT_VENCTO_ORIG").SetValue(campo(d, "DT_VENCTO").Value());
    d.Post();
}

void GeraParcelasCondicao(Tdm_pagar &dm, const TituloEmEntrada &t)
{
    const db::DatasetState estado = dm.TB_TITULOS.State();
    if (estado != db::DatasetState::Edit && estado != db::DatasetState::Insert)
        return;
    if (t.condicao <= 0)
        throw Error(u"Informe a condição de pagamento!"_s);
    // The term is read (and a term above 100 % refused) before any row goes.
    const commercial::PlanoCondicao plano =
        commercial::LePlanoCondicao(dm.Connection(), t.empresa, t.condicao);
    // The amounts are matched to the term's instalments by position in the loop below, so both
    // lists must keep the same order.
    const std::vector<double> valores =
        commercial::RateiaPorPercentuais(t.vrTotal, plano.percentuais());
    db::Dataset &d = dm.TB_PARCELAS;
    excluiTodas(d);
    for (std::size_t i = 0; i < plano.parcelas.size(); ++i) {
        const commercial::ParcelaCondicao &p = plano.parcelas[i];
        acrescenta(d, t, p.parcela, valores[i],
                   commercial::RetornaVencimento(dm.Connection(), t.emissao, plano.tipoVencimento,
                                                 p.parcela, p.intervalo, p.diaSemanaVenc,
                                                 p.diaFixoVenc));
    }
}

// The checks and the division come before the old rows are deleted. A total of 100.00 in 3 gives
// 33.33 each, 99.99 together.
void GeraParcelasIguais(Tdm_pagar &dm, const TituloEmEntrada &t, int parcelas, int intervaloDias)
{
    if (parcelas < 1)
        throw Error(u"Informe o Nº de parcelas!"_s);
    if (intervaloDias < 0)
        throw Error(u"Informe o Intervalo de dias"_s);
    // Every instalment the same to the cent: the save asks about a difference from the total.
    const double valor = ArredondaValor(t.vrTotal / parcelas, 2);
    db::Dataset &d = dm.TB_PARCELAS;
    excluiTodas(d);
    // Counting from 1 puts the first due date one interval after issue: issued on 1 March with 30
    // days, the dates are 31 March and 30 April.
    for (int i = 1; i <= parcelas; ++i)
        acrescenta(d, t, i, valor, t.emissao.addDays(qint64(i) * intervaloDias));
}

} // namespace tarvo::payables
