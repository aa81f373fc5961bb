#include "payables/titulo_juros_desconto.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

QString ObservacaoJurosDesconto(const TituloJurosDesconto &t)
{
    const bool juros = t.tipo == u"JC"_s || t.tipo == u"JP"_s;
    const QString ref =
        juros ? u"REF. A JUROS COBRADOS AO TIT.: "_s : u"REF. A DESCONTO CONCEDIDO AO TIT.: "_s;
    return (ref + QString::number(t.titulo) + u" "_s + t.tipoDocto.trimmed() + u" "_s +
            t.serie.trimmed())
        .trimmed()
        .left(80);
}

void GeraTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t)
{
    db::Transaction tx(db);
    const double valor = ArredondaValor(t.negativo ? -t.valor : t.valor, 2);
    QSqlQuery atual = db::lockRows(
        db,
        u"SELECT VR_TOTAL FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND"
        " TIPO_TITULO = ?"_s,
        {t.company, t.fornecedor, t.titulo, t.tipo});
    int parcela = 1;
    if (atual.next()) {
        const double total = ArredondaValor(atual.value(0).toDouble() + valor, 2);
        atual.finish();
        db.write(u"UPDATE CP_TITULOS SET VR_TOTAL = ? WHERE COD_EMP = ? AND COD_FORN = ? AND"
                 " TITULO = ? AND TIPO_TITULO = ?"_s,
                 {total, t.company, t.fornecedor, t.titulo, t.tipo});
        parcela = db.scalar(u"SELECT COALESCE(MAX(PARCELA), 0) + 1 FROM CP_PARCELAS WHERE"
                            " COD_EMPR = ? AND COD_FORN = ? AND COD_TITULO = ? AND TIPO = ?"_s,
                            {t.company, t.fornecedor, t.titulo, t.tipo})
                      .toInt();
    } else {
        atual.finish();
        db::StoredProc titulo(db, u"PRC_ERP_INSERE_CP_TITULOS"_s);
        titulo.setParam(u"@PCOD_EMP"_s, t.company);
        titulo.setParam(u"@PCOD_FORN"_s, t.fornecedor);
        titulo.setParam(u"@PTITULO"_s, t.titulo);
        titulo.setParam(u"@PTIPO_TITULO"_s, t.tipo);
        titulo.setParam(u"@PCOD_DIV"_s, t.branch);
        titulo.setParam(u"@PDT_EMISSAO"_s, t.data);
        titulo.setParam(u"@PVR_TOTAL"_s, valor);
        titulo.setParam(u"@POBS"_s, ObservacaoJurosDesconto(t));
        titulo.setParam(u"@PUSUARIO_INC"_s, t.usuario.left(20));
        titulo.setParam(u"@PDOC"_s, t.titulo);
        titulo.setParam(u"@PSERIE"_s, t.serie);
        titulo.setParam(u"@PCONTA_RESULTADO_RED"_s, t.contaResultado);
        titulo.ExecProc();
    }
    db::StoredProc instalment(db, u"PRC_ERP_INSERE_CP_PARCELAS"_s);
    instalment.setParam(u"@PCOD_EMP"_s, t.company);
    instalment.setParam(u"@PCOD_FORN"_s, t.fornecedor);
    instalment.setParam(u"@PTITULO"_s, t.titulo);
    instalment.setParam(u"@PTIPO_TITULO"_s, t.tipo);
    instalment.setParam(u"@PPARCELA"_s, parcela);
    instalment.setParam(u"@PVR_PARCELA"_s, valor);
    instalment.setParam(u"@PDT_VENCTO"_s, t.data);
    instalment.setParam(u"@PDT_VENCTO_ORIG"_s, t.data);
    instalment.ExecProc();
    tx.commit();
}

bool EstornaTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t)
{
    db::Transaction tx(db);
    const double valor = ArredondaValor(t.negativo ? -t.valor : t.valor, 2);
    const QVariantList chave{t.company, t.fornecedor, t.titulo, t.tipo};
    QSqlQuery atual = db::lockRows(
        db,
        u"SELECT VR_TOTAL FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND"
        " TIPO_TITULO = ?"_s,
        chave);
    if (!atual.next())
        return false;
    const double total = ArredondaValor(atual.value(0).toDouble() - valor, 2);
    atual.finish();
    const QString parcelas = u" FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                             " COD_TITULO = ? AND TIPO = ?"_s;
    // The instalment of this amount booked last (a cent apart counts as the amount).
    const QVariant parcela = db.scalar(u"SELECT MAX(PARCELA)"_s + parcelas +
                                           u" AND ABS(VR_PARCELA - ?) < 0.005 AND DT_PAGTO IS NULL"_s,
                                       chave + QVariantList{valor});
    if (!parcela.isNull())
        db.write(u"DELETE"_s + parcelas + u" AND PARCELA = ?"_s, chave + QVariantList{parcela});
    const int restantes = db.scalar(u"SELECT COUNT(*)"_s + parcelas, chave).toInt();
    if (restantes == 0)
        db.write(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND"
                 " TIPO_TITULO = ?"_s,
                 chave);
    else
        db.write(u"UPDATE CP_TITULOS SET VR_TOTAL = ? WHERE COD_EMP = ? AND COD_FORN = ? AND"
                 " TITULO = ? AND TIPO_TITULO = ?"_s,
                 QVariantList{total} + chave);
    tx.commit();
    return true;
}

} // namespace tarvo::payables
