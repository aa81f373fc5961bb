/*
 * Checks and saves a branch's purchase-suggestion parameters, and supplies the option texts for
 * its coded fields. A save runs the duplicate check, then the value checks, and then a transaction
 * that repeats the duplicate check, stamps the row and posts it. A refusal comes back as a value
 * naming the tab and field to show, and an empty message means success. Failures inside the
 * transaction are thrown instead, after the row's image is restored.
 */
#include "purchasing/parametros_sugestao_compras.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

int inteiro(const db::Dataset &row, const char *campo)
{
    return row.FieldByName(QLatin1String(campo)).AsInteger();
}

double numero(const db::Dataset &row, const char *campo)
{
    return row.FieldByName(QLatin1String(campo)).AsFloat();
}

// Counts null and blank text as empty, but not a typed 0. The checks that must also refuse zero
// use numero instead.
bool vazio(const db::Dataset &row, const char *campo)
{
    const db::Field &f = row.FieldByName(QLatin1String(campo));
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

// Leaves tipo at its default "I" and pergunta false, which suits the plain value checks.
RecusaParamSugestao recusa(const QString &mensagem, const QString &aba, const char *campo)
{
    RecusaParamSugestao r;
    r.mensagem = mensagem;
    r.aba = aba;
    r.campo = QLatin1String(campo);
    return r;
}

// Called only for periods 1 and 2, the two that need a count of days or months.
QString unidade(int periodo)
{
    return periodo == 1 ? u"dias"_s : u"meses"_s;
}

} // namespace

// The number that opens each text is its position in the list and the code the checks compare, so
// the order must not change.
QStringList PeriodosSugestaoCompras()
{
    return {u"0 - Nenhum"_s, u"1 - Últimos X dias"_s, u"2 - Últimos X meses"_s,
            u"3 - Semana anterior"_s, u"4 - Quinzena anterior"_s};
}

// Codes 1, 3 and 6 need a figure in VAR_SUG_QTD, which ValidaParamSugestaoCompras demands.
QStringList TiposSugestaoQuantidade()
{
    return {u"0 - Nenhuma"_s,
            u"1 - Qtd. para X dias de faturamento"_s,
            u"2 - Estoque Real - Estoque Mínimo"_s,
            u"3 - Estoque Mínimo + Percentual"_s,
            u"4 - Estoque Mínimo - Real"_s,
            u"5 - Estoque Máximo - Estoque Mínimo"_s,
            u"6 - Qtd. para X dias de faturamento - Estoque Real"_s,
            u"7 - Estoque Máximo - Estoque dia da Entrega - Pedido de Compra em Aberto"_s};
}

QStringList TiposSugestaoValor()
{
    return {u"0 - Nenhuma"_s, u"1 - Valor da última compra"_s, u"2 - Valor de custo atual"_s,
            u"3 - Lista de Preço"_s};
}

// Stops at the first failing check, so the user sees one message at a time. The row is only read.
RecusaParamSugestao ValidaParamSugestaoCompras(const db::Dataset &row, bool margemConfirmada)
{
    if (inteiro(row, "QTD_EST_VS_PONTO_PED") == 1 && numero(row, "PERC_EST_VS_PONTO_PED") == 0)
        return recusa(u"Informe o percentual para ser adicionado ao Ponto de Pedido!"_s,
                      u"Estoque"_s, "PERC_EST_VS_PONTO_PED");
    // The only check that can be overridden. The first pass returns the question; a second call
    // with margemConfirmada true skips it and goes on to the checks below.
    if (inteiro(row, "TIPO_CALC_PONTO_PEDIDO") == 1 && vazio(row, "MARGEM_LEAD_TIME") &&
        !margemConfirmada) {
        RecusaParamSugestao r = recusa(u"Margem para ser adicionada ao Lead Time não foi "
                                       "informada. Deseja continuar?"_s,
                                       u"Estoque"_s, "MARGEM_LEAD_TIME");
        r.pergunta = true;
        return r;
    }
    if (inteiro(row, "QTD_EST_VS_EST_MIN") == 1 && numero(row, "PERC_EST_VS_EST_MIN") == 0)
        return recusa(u"Informe o percentual para ser adicionado ao Estoque Mínimo"_s, u"Estoque"_s,
                      "PERC_EST_VS_EST_MIN");
    const int compras = inteiro(row, "PERIODO_COMPRAS");
    // The count matters only when open purchases are analysed and the period is "last X days" or
    // "last X months"; periods 0, 3 and 4 need none.
    if (inteiro(row, "TIPO_PED_COMPRA_ABE") == 1 && (compras == 1 || compras == 2) &&
        vazio(row, "VAR_PERIODO_COMPRAS"))
        return recusa(u"Informe a quantidade de "_s + unidade(compras) +
                          u" para o período de análise de Compras em Aberto!"_s,
                      u"Compras"_s, "VAR_PERIODO_COMPRAS");
    const int vendas = inteiro(row, "PERIODO_VENDAS");
    // Unlike the purchases check, this one depends on no other option.
    if ((vendas == 1 || vendas == 2) && vazio(row, "VAR_PERIODO_VENDAS"))
        return recusa(u"Informe a quantidade de "_s + unidade(vendas) +
                          u" para o período de Faturamento!"_s,
                      u"Faturamento"_s, "VAR_PERIODO_VENDAS");
    const int tipoQtd = inteiro(row, "TIPO_SUG_QTD");
    // VAR_SUG_QTD has two meanings: a percentage for kind 3, a number of days for kinds 1 and 6.
    // Each has its own message.
    if (tipoQtd == 3 && numero(row, "VAR_SUG_QTD") == 0)
        return recusa(u"Informe o percentual para ser adicionado ao estoque mínimo na sugestão "
                      "de quantidade!"_s,
                      u"Sugestão"_s, "VAR_SUG_QTD");
    if ((tipoQtd == 1 || tipoQtd == 6) && numero(row, "VAR_SUG_QTD") == 0)
        return recusa(u"Informe a quantidade de dias para faturamento para compor a sugestão de "
                      "quantidade!"_s,
                      u"Sugestão"_s, "VAR_SUG_QTD");
    if (inteiro(row, "TIPO_SUG_VALOR") == 3 && vazio(row, "COD_LST_PRC_VALOR"))
        return recusa(u"Informe a lista de preço para sugestão de valor unitário!"_s, u"Sugestão"_s,
                      "COD_LST_PRC_VALOR");
    // An empty message converts to false, which callers read as accepted.
    return {};
}

bool FilialPossuiParametros(db::Database &db, int empresa, int filial, int filialOriginal)
{
    // Keeping the branch as read needs no query, since the row found would be the one being
    // edited. A row read as branch 3 passes with 3, but changed to 5 it is refused if 5 has a row.
    if (filial == filialOriginal)
        return false;
    return db.scalar(u"SELECT COUNT(*) FROM CC_PARAM_SUGESTAO_COMPRAS WHERE COD_EMP = ? AND "
                     "COD_DIV = ?"_s,
                     {empresa, filial})
               .toInt() > 0;
}

RecusaParamSugestao GravaParamSugestaoCompras(db::Database &db, db::Dataset &row, int empresa,
                                              const QString &usuario, bool margemConfirmada)
{
    const bool inserindo = row.State() == db::DatasetState::Insert;
    const db::Field &filial = row.FieldByName(u"COD_DIV"_s);
    // OldValue is the branch as read, before the user's change. With -1 the shortcut in
    // FilialPossuiParametros does not apply and the table is queried.
    const int original = inserindo || filial.OldValue().isNull() ? -1 : filial.OldValue().toInt();
    // Built once because both duplicate checks return it.
    RecusaParamSugestao duplicada;
    duplicada.mensagem =
        u"Filial informada já possui cadastro de parâmetros! Impossível continuar..."_s;
    duplicada.tipo = u"E"_s;
    duplicada.aba = u"Produto"_s;
    duplicada.campo = u"COD_DIV"_s;
    try {
        if (FilialPossuiParametros(db, empresa, filial.AsInteger(), original))
            return duplicada;
    } catch (const std::exception &e) {
        // A failed lookup is reported as an "E" refusal with no tab or field, since no input is at
        // fault.
        RecusaParamSugestao r;
        r.mensagem = u"ERRO ao pesquisar dados para validação de duplicidade entre as filiais!\n"
                     "Msg.Original: "_s +
                     errorMessage(e);
        r.tipo = u"E"_s;
        return r;
    }
    if (RecusaParamSugestao r = ValidaParamSugestaoCompras(row, margemConfirmada))
        return r;
    // Taken before the stamps below alter the row, so a failed save can put back what the user was
    // editing.
    const auto imagem = row.TakeImage();
    try {
        db::Transaction tx(db);
        // Again inside the write: another workstation may have saved the branch meanwhile.
        if (FilialPossuiParametros(db, empresa, filial.AsInteger(), original)) {
            // The row has not been touched yet, so there is no image to restore.
            tx.rollback();
            return duplicada;
        }
        const QDateTime agora = db.serverDateTime();
        row.FieldByName(u"COD_EMP"_s).SetValue(empresa);
        // An insert fills only the creation stamp and an edit only the alteration stamp, so the
        // original author and time survive later changes.
        row.FieldByName(inserindo ? u"USUARIO_CAD"_s : u"USUARIO_ALT"_s).SetValue(usuario);
        row.FieldByName(inserindo ? u"DATAHORA_CAD"_s : u"DATAHORA_ALT"_s).SetValue(agora);
        row.Post();
        tx.commit();
    } catch (...) {
        // Undoes the company, user and time set above, then passes the error on to the caller.
        row.RestoreImage(*imagem);
        throw;
    }
    return {};
}

} // namespace tarvo::purchasing
