#include "receipt/entrada/titulos_exclusao_movimento.h"

#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "receipt/entrada/validacao_entrada.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

QVariantList chavePagar(const TitulosMovimento &t)
{
    return {t.empresa, t.parceiro, t.lanc, stock::TipoDocumentoMovimento(t.tipo.trimmed())};
}

QVariantList chaveReceber(const TitulosMovimento &t)
{
    return {t.empresa, t.parceiro, stock::TipoDocumentoMovimento(t.tipo.trimmed()),
            VinculoTituloMovimento(t.lanc)};
}

// The reversal order carries the link after a blank; compared without it.
QVariantList chavePedido(const TitulosMovimento &t)
{
    return {t.empresa, t.parceiro, VinculoTituloMovimento(t.lanc)};
}

struct ChaveTitulo {
    QVariantList valores; // COD_EMP, COD_DIV, TITULO, TIPO, SERIE
};

// The receivables of the movement, by their keys, so that their instalments are reached through
// their own key instead of a search over every instalment.
QList<ChaveTitulo> titulosReceber(db::Database &db, const TitulosMovimento &t, bool trava)
{
    const QString sql = QStringLiteral("SELECT COD_EMP, COD_DIV, TITULO, TIPO, SERIE FROM"
                                       " CR_TITULO WHERE COD_EMP = ? AND COD_CLI = ? AND TIPO = ?"
                                       " AND OBS = ?");
    QSqlQuery q = trava ? db::lockRows(db, sql, chaveReceber(t)) : db.exec(sql, chaveReceber(t));
    QList<ChaveTitulo> chaves;
    while (q.next())
        chaves << ChaveTitulo{{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)}};
    return chaves;
}

QList<int> pedidosEstorno(db::Database &db, const TitulosMovimento &t)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                         " COD_CLI = ? AND TRIM(OBS) = ?"),
                          chavePedido(t));
    QList<int> pedidos;
    while (q.next())
        pedidos << q.value(0).toInt();
    return pedidos;
}

const char *kParcelasReceber = " FROM CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ? AND"
                               " TITULO = ? AND TIPO = ? AND SERIE = ?";

} // namespace

void TravaTitulosMovimento(db::Database &db, const TitulosMovimento &t)
{
    if (!t.cliente) {
        db::lockRows(db, QStringLiteral("SELECT TITULO FROM CP_TITULOS WHERE COD_EMP = ? AND"
                                        " COD_FORN = ? AND TITULO = ? AND TIPO_TITULO = ?"),
                     chavePagar(t));
        db::lockRows(db, QStringLiteral("SELECT PARCELA FROM CP_PARCELAS WHERE COD_EMPR = ? AND"
                                        " COD_FORN = ? AND COD_TITULO = ? AND TIPO = ?"),
                     chavePagar(t));
        return;
    }
    for (const ChaveTitulo &c : titulosReceber(db, t, true))
        db::lockRows(db, QStringLiteral("SELECT PARCELA") + QString::fromLatin1(kParcelasReceber),
                     c.valores);
}

void ExcluiTituloPagarMovimento(db::Database &db, const TitulosMovimento &t)
{
    db.exec(QStringLiteral("DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                           " COD_TITULO = ? AND TIPO = ?"),
            chavePagar(t));
    db.exec(QStringLiteral("DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND"
                           " TITULO = ? AND TIPO_TITULO = ?"),
            chavePagar(t));
}

void ExcluiCreditoDevolucaoMovimento(db::Database &db, const TitulosMovimento &t)
{
    for (const ChaveTitulo &c : titulosReceber(db, t, false)) {
        db.exec(QStringLiteral("DELETE") + QString::fromLatin1(kParcelasReceber), c.valores);
        db.exec(QStringLiteral("DELETE FROM CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                               " TITULO = ? AND TIPO = ? AND SERIE = ?"),
                c.valores);
    }
    for (int pedido : pedidosEstorno(db, t)) {
        db.exec(QStringLiteral("DELETE FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"),
                {t.empresa, pedido});
        db.exec(QStringLiteral("DELETE FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
                {t.empresa, pedido});
    }
}

} // namespace tarvo::receipt
