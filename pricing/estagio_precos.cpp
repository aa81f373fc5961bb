/*
 * Stages the price-list rows of one product, with their quantity ranges, in the ALTPRECO tables,
 * so that prices can be edited there while the live tables are only read. Control runs from
 * Reserva, which takes the product's lock, to Estagia, which fills the stage from the live rows or
 * from the lists in force and opens the list dataset. DefineValoresEditados then supplies the cost
 * and default sale price that the calculations share. The calculation methods act on the row in
 * edit, and the dataset events fill in keys and derived columns. Deleted ranges that have a live
 * counterpart are noted in the _EXC table.
 */
#include "pricing/estagio_precos.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/named_lock.h"
#include "framework/db/transaction.h"
#include "pricing/price_formation.h"

#include <QList>
#include <QPair>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::pricing {

namespace {

using db::Dataset;
using db::DatasetState;
using db::FieldKind;
using db::FieldType;

// Literals with accented Portuguese text go through here, so that they are read as UTF-8.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The dataset may be const, but the field reference is not: callers also write through it.
db::Field &campo(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name));
}

double numero(const Dataset &d, const char *name)
{
    return campo(d, name).AsFloat();
}

// Guard of the methods that write fields. Active is tested first, so a closed dataset counts as
// not being edited, and a row being inserted counts the same as one being changed.
bool editando(const Dataset &d)
{
    return d.Active() && (d.State() == DatasetState::Edit || d.State() == DatasetState::Insert);
}

double round2(double v)
{
    return ArredondaValor(v, 2);
}

// Empty texts and blank numbers of a copied live row are kept as null.
QVariant semVazio(const QVariant &v)
{
    // A typed null becomes a plain empty QVariant. Only null and blank text are dropped: a price
    // or percentage of 0 is a value and is copied as 0.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return {};
    return v;
}

// The order is a contract with Estagia, which binds 14 values by position and overwrites positions
// 0 and 1. Names must be separated by exactly a comma and one space, because Estagia turns that
// separator into ", I." to qualify them for its join. A new column also needs another placeholder
// in the insert, a higher loop limit and a value in the row built from a list in force.
const char *kItemCols = "COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, VR_CUSTO_ATUAL, PERC_LUCRO, "
                        "ATIVO, OBS, DESTAQUE, DESCONTO_MAXIMO, PER_COMISSAO, VLR_MIN, "
                        "COMISSAO_MIN, COMISSAO_MAX";

} // namespace

// Types 0 and 1 take the readjustment as a percentage, any other type as an amount: 15 on a base
// of 10.00 gives 11.50 in the first case and 25.00 in the second. In the percentage case a zero
// base or readjustment returns the base as it came, without rounding.
double CalculaPrecoLista(int tipo, double reajuste, double base)
{
    if (tipo == 0 || tipo == 1) {
        if (base == 0 || reajuste == 0)
            return base;
        return round2(base * (1 + reajuste / 100));
    }
    return round2(base + reajuste);
}

EstagioListasPreco::EstagioListasPreco(db::Database &db) : listas(db), faixas(db), db_(db)
{
    // The query joins VD_LISTAPRECO only to bring the two type columns along, so the update table
    // and key are named explicitly to direct writes at the staged row. The handlers capture this,
    // so the object must stay at the same address while its datasets are in use.
    listas.setName(QStringLiteral("adodtsLstPrcAltPreco"));
    listas.setSql(S("SELECT S.*, L.TIPO_ALTERACAO, L.TIPO_COMISSAO"
                    " FROM VD_LISTAPRECO_ITEM_ALTPRECO S JOIN VD_LISTAPRECO L"
                    " ON L.COD_EMP = S.COD_EMP AND L.COD_LSTPRC = S.COD_LSTPRC"
                    " WHERE S.COD_EMP = :COD_EMP AND S.COD_PROD = :COD_PROD"
                    " ORDER BY S.COD_LSTPRC"));
    listas.setUpdateTable(QStringLiteral("VD_LISTAPRECO_ITEM_ALTPRECO"));
    listas.setKeyFields(QStringLiteral("COD_EMP;COD_LSTPRC;COD_PROD"));
    listas.addField(QStringLiteral("LUCRO_CALC"), FieldType::Float, FieldKind::Calculated);
    listas.addCalculatedText("BASE_REAJUSTE", 16);
    listas.OnCalcFields = [this](Dataset &d) { calcLista(d); };
    listas.BeforePost = [this](Dataset &d) { listaBeforePost(d); };
    listas.BeforeDelete = [this](Dataset &d) { listaBeforeDelete(d); };
    // The ranges follow the list cursor only while they are already open. Once closed they stay
    // closed until AbreFaixas is called directly.
    listas.AfterScroll = [this](Dataset &) {
        if (faixas.Active())
            AbreFaixas();
    };

    faixas.setName(QStringLiteral("adodtsLstPrcAltPrecoPromCrit"));
    faixas.setSql(S("SELECT * FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO WHERE COD_EMP = :COD_EMP AND"
                    " COD_LSTPRC = :COD_LSTPRC AND COD_PROD = :COD_PROD ORDER BY QTD_MIN, SEQ"));
    faixas.setUpdateTable(QStringLiteral("VD_LISTAPRECO_ITEMQTD_ALTPRECO"));
    faixas.setKeyFields(QStringLiteral("SEQ"));
    faixas.addCalculatedText("UNID", 5);
    faixas.addCalculatedText("UNID2", 5);
    faixas.addField(QStringLiteral("VLR_MIN_CALC"), FieldType::Float, FieldKind::Calculated);
    faixas.OnCalcFields = [this](Dataset &d) { calcFaixa(d); };
    faixas.BeforePost = [this](Dataset &d) { faixaBeforePost(d); };
    faixas.BeforeDelete = [this](Dataset &d) { faixaBeforeDelete(d); };
}

EstagioListasPreco::~EstagioListasPreco() = default;

// --- Starting a pricing -------------------------------------------------------------------

void EstagioListasPreco::Reserva(const ContextoEstagio &ctx, int produto)
{
    // The earlier lock goes first, so reserving the same product again does not collide with this
    // object's own lock. If the new lock is refused, none is held, and Estagia throws even for the
    // previous product.
    Libera();
    const QString nome = QStringLiteral("PRECIFICACAO/%1/%2").arg(ctx.empresa).arg(produto);
    trava_ = db::NamedLock::tryAcquire(db_, nome);
    if (!trava_)
        throw Error(S("O produto %1 está sendo precificado em outra estação.\n"
                      "Aguarde a conclusão daquela precificação e tente novamente.")
                        .arg(produto));
    // Context and product change only after the lock is obtained, so a refused reservation leaves
    // the previous values in place.
    ctx_ = ctx;
    produto_ = produto;
    unidade_ = db_.scalar(S("SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {ctx.empresa, produto})
                   .toString()
                   .trimmed();
}

void EstagioListasPreco::Libera()
{
    // Only the lock is given up. The staged rows remain in their tables and the datasets keep
    // their state, but Estagia refuses to run until the next Reserva.
    trava_.reset();
}

bool EstagioListasPreco::TemAlteracaoPendente(int empresa, int produto) const
{
    // Only rows flagged 'S' count. Estagia writes FLAG as null, so a product that has just been
    // staged is not yet pending. Company and product come as parameters, so no reservation is
    // needed to ask.
    return db_.scalar(S("SELECT COUNT(*) FROM VD_LISTAPRECO_ITEM_ALTPRECO WHERE COD_EMP = ? AND"
                        " COD_PROD = ? AND FLAG = 'S'"),
                      {empresa, produto})
               .toInt() > 0;
}

void ExcluiEstagioProduto(db::Database &db, int empresa, int produto)
{
    // The three tables are cleared as one unit. The _EXC rows must go with the others: left
    // behind, they would still mark live ranges for deletion in the next staging of the product.
    db::Transaction tx(db);
    for (const char *tabela : {"VD_LISTAPRECO_ITEM_ALTPRECO", "VD_LISTAPRECO_ITEMQTD_ALTPRECO",
                               "VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC"})
        db.exec(S("DELETE FROM %1 WHERE COD_EMP = ? AND COD_PROD = ?").arg(S(tabela)),
                {empresa, produto});
    tx.commit();
}

void EstagioListasPreco::ExcluiEstagioProduto(int empresa, int produto)
{
    pricing::ExcluiEstagioProduto(db_, empresa, produto);
}

bool EstagioListasPreco::Reestagia(int empresa, int produto, double novoCusto, const QDate &hoje)
{
    // The outer transaction joins the clearing and the new staging. If Estagia throws, for
    // instance because the product is not reserved, the commit is not reached. Clearing comes
    // first because Estagia only inserts and would leave the old rows beside the new ones.
    db::Transaction tx(db_);
    ExcluiEstagioProduto(empresa, produto);
    const bool emTodas = Estagia(produto, novoCusto, hoje);
    tx.commit();
    return emTodas;
}

bool EstagioListasPreco::Estagia(int produto, double novoCusto, const QDate &hoje)
{
    // The lock must be held for this very product, so Reserva comes first. The result is true only
    // when rows were created from lists in force; it is false when live rows were copied and also
    // when no list qualified.
    if (produto != produto_ || !trava_)
        throw Error(S("A precificação do produto %1 não foi iniciada.").arg(produto));
    // The optional branch condition is the last placeholder in each query that uses it, so its
    // value must be appended last to the parameters.
    const QString filtroFilial = ctx_.custoPorFilial ? S(" AND L.COD_FIL_PDR = ?") : QString();
    QVariantList params{ctx_.empresa, produto};
    if (ctx_.custoPorFilial)
        params << ctx_.filial;

    bool emTodas = false;
    db::Transaction tx(db_);
    QSqlQuery vivos =
        db_.exec(S("SELECT I.%1 FROM VD_LISTAPRECO_ITEM I JOIN VD_LISTAPRECO L"
                   " ON L.COD_EMP = I.COD_EMP AND L.COD_LSTPRC = I.COD_LSTPRC"
                   " WHERE I.COD_EMP = ? AND I.COD_PROD = ?%2 ORDER BY I.COD_LSTPRC")
                     .arg(QString::fromLatin1(kItemCols).replace(S(", "), S(", I.")), filtroFilial),
                 params);
    // The 14 placeholders follow kItemCols, then comes the literal NULL for FLAG and one last
    // placeholder for USUARIO.
    const QString insere = S("INSERT INTO VD_LISTAPRECO_ITEM_ALTPRECO (%1, FLAG, USUARIO) VALUES"
                             " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?)")
                               .arg(QString::fromLatin1(kItemCols));
    QStringList copiadas;
    while (vivos.next()) {
        // Live prices are copied as they are, and novoCusto plays no part here; RecalculaListas is
        // what applies new base values to them.
        QVariantList v;
        for (int i = 0; i < 14; ++i)
            v << semVazio(vivos.value(i));
        v[0] = ctx_.empresa;
        // The list code is stored trimmed, and the same text goes into copiadas to find the list's
        // ranges below.
        v[1] = vivos.value(1).toString().trimmed();
        v << ctx_.usuario.left(30);
        db_.exec(insere, v);
        copiadas << v[1].toString();
    }

    if (copiadas.isEmpty()) {
        // Validity counts whole days: a list is in force from the day it begins up to tomorrow.
        // The bounds are dates compared only by < and >=, which order a timestamp column alike
        // on both engines whether it holds the day at midnight or the bare date (SQLite keeps
        // them as other texts: "<= today" left out a list beginning today at midnight there).
        QVariantList p{ctx_.empresa, hoje.addDays(1), hoje};
        if (ctx_.custoPorFilial)
            p << ctx_.filial;
        QSqlQuery listasVigentes = db_.exec(
            S("SELECT L.COD_LSTPRC, L.PERCREAJUSTEPADRAO, L.PERCDESCONTOMAXIMO, L.PERCCOMISSAO,"
              " L.COMISSAO_MIN, L.COMISSAO_MAX FROM VD_LISTAPRECO L WHERE L.COD_EMP = ? AND"
              " L.ATIVO = 'S' AND L.DT_VIGENCIA_INICIO < ? AND L.DT_VIGENCIA_FINAL >= ?%1"
              " ORDER BY L.COD_LSTPRC")
                .arg(filtroFilial),
            p);
        while (listasVigentes.next()) {
            // The values follow kItemCols by position. Sale price and current cost both start at
            // novoCusto, and the list's default readjustment is stored in PERC_LUCRO without being
            // applied yet. OBS, DESTAQUE and VLR_MIN start as null.
            db_.exec(insere,
                     {ctx_.empresa, listasVigentes.value(0).toString().trimmed(), produto,
                      novoCusto, novoCusto, listasVigentes.value(1), S("S"), QVariant(), QVariant(),
                      listasVigentes.value(2), listasVigentes.value(3), QVariant(),
                      listasVigentes.value(4), listasVigentes.value(5), ctx_.usuario.left(30)});
            emTodas = true;
        }
    } else {
        // The ranges of the lists copied; each remembers the live range it stands for.
        for (const QString &lista : copiadas) {
            QSqlQuery faixasVivas = db_.exec(
                S("SELECT SEQ, QTD_MIN, QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO FROM"
                  " VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ?"
                  " ORDER BY SEQ"),
                {ctx_.empresa, lista, produto});
            while (faixasVivas.next()) {
                // A staged range gets a number of its own, and the live SEQ goes to SEQ_ORIGINAL.
                // A live range 7 may thus be staged as 31 with SEQ_ORIGINAL 7, and
                // faixaBeforeDelete relies on that link.
                const int seq = app::ProximoCodigo(
                    db_, QStringLiteral("SEQ"), QStringLiteral("VD_LISTAPRECO_ITEMQTD_ALTPRECO"));
                db_.exec(S("INSERT INTO VD_LISTAPRECO_ITEMQTD_ALTPRECO (SEQ, COD_EMP, COD_LSTPRC,"
                           " COD_PROD, QTD_MIN, QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO,"
                           " SEQ_ORIGINAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {seq, ctx_.empresa, lista, produto, faixasVivas.value(1),
                          faixasVivas.value(2), faixasVivas.value(3), faixasVivas.value(4),
                          faixasVivas.value(5), faixasVivas.value(0)});
            }
        }
    }
    tx.commit();
    // Opened after the inserts, so that the dataset shows the rows just staged.
    AbreListas();
    return emTodas;
}

void EstagioListasPreco::AbreListas()
{
    // Both datasets are closed before the parameters change. The ranges remain closed afterwards,
    // and the caller opens them with AbreFaixas.
    faixas.Close();
    listas.Close();
    listas.ParamByName(QStringLiteral("COD_EMP")).SetValue(ctx_.empresa);
    listas.ParamByName(QStringLiteral("COD_PROD")).SetValue(produto_);
    listas.Open();
}

void EstagioListasPreco::AbreFaixas()
{
    // The list code is taken from the current row. With no list row there is nothing to show and
    // the ranges end up closed.
    const QString lista = listas.Active() && !listas.IsEmpty()
                              ? campo(listas, "COD_LSTPRC").AsString().trimmed()
                              : QString();
    faixas.Close();
    if (lista.isEmpty())
        return;
    faixas.ParamByName(QStringLiteral("COD_EMP")).SetValue(ctx_.empresa);
    faixas.ParamByName(QStringLiteral("COD_LSTPRC")).SetValue(lista);
    faixas.ParamByName(QStringLiteral("COD_PROD")).SetValue(produto_);
    faixas.Open();
}

void EstagioListasPreco::Fecha()
{
    faixas.Close();
    listas.Close();
}

// --- Values being edited ------------------------------------------------------------------

void EstagioListasPreco::DefineValoresEditados(double custo, double vendaPadrao,
                                               const QString &unidade)
{
    // Nothing is recomputed here: staged prices keep their values until RecalculaListas or one of
    // the calculation methods runs. A blank unit keeps the one Reserva read from the product.
    custo_ = custo;
    vendaPadrao_ = vendaPadrao;
    if (!unidade.trimmed().isEmpty())
        unidade_ = unidade.trimmed();
}

bool EstagioListasPreco::baseSobreCusto(const Dataset &d) const
{
    const db::Field &tipo = campo(d, "TIPO_ALTERACAO");
    // A nonzero type bases the list on cost, and 0 on the default sale price; calcLista labels the
    // row by the same rule.
    if (!tipo.IsNull())
        return tipo.AsInteger() != 0;
    // A row being inserted does not carry its list's columns yet.
    const QString lista = campo(d, "COD_LSTPRC").AsString().trimmed();
    return db_.scalar(S("SELECT TIPO_ALTERACAO FROM VD_LISTAPRECO WHERE COD_EMP = ? AND"
                        " COD_LSTPRC = ?"),
                      {ctx_.empresa, lista})
               .toInt() != 0;
}

double EstagioListasPreco::BaseDaLista() const
{
    // Without a list row the default sale price is the base. The Insert test lets the first row of
    // an empty stage count as a row while it is still being typed.
    if (!listas.Active() || (listas.IsEmpty() && listas.State() != DatasetState::Insert))
        return vendaPadrao_;
    return baseSobreCusto(listas) ? custo_ : vendaPadrao_;
}

// --- Rules ----------------------------------------------------------------------------------

void EstagioListasPreco::RecalculaListas()
{
    if (!listas.Active())
        return;
    const int tipo = ctx_.tipoCalcVrVenda;
    // Covers all list rows and their ranges, so a failure halfway does not commit some lists at
    // the new base and others at the old one.
    db::Transaction tx(db_);
    listas.CheckBrowseMode();
    listas.DisableControls();
    try {
        listas.First();
        while (!listas.Eof()) {
            // The base is found per row, since lists may differ. With cost 10.00, default sale
            // price 15.00 and a percentage type, a 50 readjustment gives 15.00 on a cost list and
            // 22.50 on a sale-price list.
            const double base = BaseDaLista();
            listas.Edit();
            campo(listas, "VR_VENDA")
                .SetAsFloat(CalculaPrecoLista(tipo, numero(listas, "PERC_LUCRO"), base));
            // Must stand between the new price and Post: it reads VR_VENDA and does nothing unless
            // the row is in edit. Post also runs listaBeforePost, which renews VR_CUSTO_ATUAL from
            // the current base.
            CalculaValorMinimo();
            listas.Post();
            QSqlQuery r = db_.exec(
                S("SELECT SEQ, PERC_REAJUSTE FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO"
                  " WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ?"),
                {ctx_.empresa, campo(listas, "COD_LSTPRC").AsString().trimmed(), produto_});
            // The new prices are collected first and written afterwards, so the table is not
            // updated while the query is still reading it.
            QList<QPair<int, double>> precos;
            while (r.next())
                precos.append(
                    {r.value(0).toInt(), CalculaPrecoLista(tipo, r.value(1).toDouble(), base)});
            for (const auto &[seq, preco] : precos)
                db_.exec(S("UPDATE VD_LISTAPRECO_ITEMQTD_ALTPRECO SET VLR_VENDA = ? WHERE SEQ = ?"),
                         {preco, seq});
            listas.Next();
        }
        listas.First();
    } catch (...) {
        // A row left in edit is cancelled and the controls are enabled again before the error goes
        // on; otherwise the bound controls would stay frozen.
        if (editando(listas))
            listas.Cancel();
        listas.EnableControls();
        throw;
    }
    listas.EnableControls();
    tx.commit();
    // The range prices were updated straight in the table, so an open range dataset must be read
    // again to show them.
    if (faixas.Active())
        AbreFaixas();
}

void EstagioListasPreco::CalculaValorMinimo()
{
    if (!editando(listas))
        return;
    // Depends on VR_VENDA and DESCONTO_MAXIMO, so callers run it after they have set those fields.
    campo(listas, "VLR_MIN")
        .SetAsFloat(valorMinimo(modoLista(ctx_.tipoCalcVrVenda), numero(listas, "VR_VENDA"),
                                numero(listas, "DESCONTO_MAXIMO")));
}

void EstagioListasPreco::CalculaDescontoMaximo()
{
    if (!editando(listas))
        return;
    const double venda = numero(listas, "VR_VENDA");
    const double minimo = numero(listas, "VLR_MIN");
    // The reverse of CalculaValorMinimo. In value mode the discount is an amount: a price of 20.00
    // with a minimum of 18.00 gives 2.00. In the other case descontoPorMinimo may give no result,
    // and the discount then keeps its value.
    if (modoLista(ctx_.tipoCalcVrVenda) == ModoLista::Valor)
        campo(listas, "DESCONTO_MAXIMO").SetAsFloat(round2(venda - minimo));
    else if (const auto d = descontoPorMinimo(venda, minimo))
        campo(listas, "DESCONTO_MAXIMO").SetAsFloat(*d);
    // A range in edit is brought into line too, from its own price and minimum. Its discount is a
    // percentage in either mode, as calcFaixa reads it.
    if (editando(faixas)) {
        const double vendaFaixa = numero(faixas, "VLR_VENDA");
        if (const auto d = descontoPorMinimo(vendaFaixa, numero(faixas, "VLR_MIN_CALC")))
            campo(faixas, "PERC_DESCONTO").SetAsFloat(*d);
    }
}

void EstagioListasPreco::precoFaixaPorReajuste(double base)
{
    if (!editando(faixas))
        return;
    // With a base of 10.00, a readjustment of 5.70 gives 10.57 as a percentage and 15.70 as an
    // amount.
    const double r = numero(faixas, "PERC_REAJUSTE");
    campo(faixas, "VLR_VENDA")
        .SetAsFloat(modoLista(ctx_.tipoCalcVrVenda) == ModoLista::Percentual
                        ? round2((r / 100 + 1) * base)
                        : round2(base + r));
}

void EstagioListasPreco::reajusteFaixaPorPreco(double base)
{
    if (!editando(faixas))
        return;
    // The inverse of precoFaixaPorReajuste. When margemSobreCusto yields nothing, the readjustment
    // already in the row is kept.
    const double venda = numero(faixas, "VLR_VENDA");
    if (modoLista(ctx_.tipoCalcVrVenda) == ModoLista::Valor)
        campo(faixas, "PERC_REAJUSTE").SetAsFloat(round2(venda - base));
    else if (const auto r = margemSobreCusto(venda, base))
        campo(faixas, "PERC_REAJUSTE").SetAsFloat(*r);
}

void EstagioListasPreco::CalculaPrecoPorReajuste()
{
    if (!editando(listas))
        return;
    const double base = BaseDaLista();
    const double r = numero(listas, "PERC_LUCRO");
    campo(listas, "VR_VENDA")
        .SetAsFloat(modoLista(ctx_.tipoCalcVrVenda) == ModoLista::Percentual
                        ? round2((r / 100 + 1) * base)
                        : round2(vendaPadrao_ + r));
    // Only a range in edit follows the list here; RecalculaListas is the method that reprices all
    // staged ranges. The minimum comes last because it reads the price just set.
    precoFaixaPorReajuste(base);
    CalculaValorMinimo();
}

void EstagioListasPreco::CalculaReajustePorPreco()
{
    if (!editando(listas))
        return;
    const double base = BaseDaLista();
    const double venda = numero(listas, "VR_VENDA");
    if (modoLista(ctx_.tipoCalcVrVenda) == ModoLista::Valor)
        campo(listas, "PERC_LUCRO").SetAsFloat(round2(venda - vendaPadrao_));
    else if (const auto r = margemSobreCusto(venda, base))
        campo(listas, "PERC_LUCRO").SetAsFloat(*r);
    // The range keeps its price and has its readjustment derived again, the opposite direction
    // from CalculaPrecoPorReajuste.
    reajusteFaixaPorPreco(base);
    CalculaValorMinimo();
}

void EstagioListasPreco::LucroInformado(const QString &texto)
{
    if (!editando(listas))
        return;
    // Blank text counts as 0, which sets the price to the cost. The typed profit is over the cost
    // whatever the list's base: 25 on a cost of 8.00 gives 10.00. CalculaReajustePorPreco then
    // derives PERC_LUCRO from that price, so profit and readjustment may differ.
    const QString t = texto.trimmed().isEmpty() ? QStringLiteral("0") : texto.trimmed();
    const double lucro = TextoParaValor(t);
    campo(listas, "VR_VENDA")
        .SetAsFloat(lucro != 0 ? round2((lucro / 100 + 1) * custo_) : round2(custo_));
    CalculaReajustePorPreco();
}

QStringList EstagioListasPreco::ListasOferecidas() const
{
    // An existing row can only keep its own list, so that code alone is offered. For a new row the
    // answer is the company's lists that have no staged row for the product, and listaBeforePost
    // uses this same answer to refuse duplicates.
    if (listas.Active() && listas.State() != DatasetState::Insert && !listas.IsEmpty())
        return {campo(listas, "COD_LSTPRC").AsString().trimmed()};
    const QString filtroFilial = ctx_.custoPorFilial ? S(" AND L.COD_FIL_PDR = ?") : QString();
    QVariantList p{ctx_.empresa, ctx_.empresa, produto_};
    if (ctx_.custoPorFilial)
        p << ctx_.filial;
    QSqlQuery q = db_.exec(S("SELECT L.COD_LSTPRC FROM VD_LISTAPRECO L WHERE L.COD_EMP = ? AND"
                             " NOT EXISTS (SELECT 1 FROM VD_LISTAPRECO_ITEM_ALTPRECO S WHERE"
                             " S.COD_EMP = ? AND S.COD_LSTPRC = L.COD_LSTPRC AND S.COD_PROD = ?)"
                             "%1 ORDER BY L.COD_LSTPRC")
                               .arg(filtroFilial),
                           p);
    QStringList codigos;
    while (q.next())
        codigos << q.value(0).toString().trimmed();
    return codigos;
}

void EstagioListasPreco::ListaEscolhida()
{
    if (!listas.Active() || listas.State() != DatasetState::Insert)
        return;
    const QString lista = campo(listas, "COD_LSTPRC").AsString().trimmed();
    if (lista.isEmpty())
        return;
    QSqlQuery q = db_.exec(S("SELECT TIPO_ALTERACAO, TIPO_COMISSAO FROM VD_LISTAPRECO WHERE"
                             " COD_EMP = ? AND COD_LSTPRC = ?"),
                           {ctx_.empresa, lista});
    // The list's types are put in the row before any calculation, because BaseDaLista reads
    // TIPO_ALTERACAO to choose between cost and default sale price.
    if (q.next()) {
        campo(listas, "TIPO_ALTERACAO").SetValue(q.value(0));
        campo(listas, "TIPO_COMISSAO").SetValue(q.value(1));
    }
    campo(listas, "VR_VENDA").SetAsFloat(vendaPadrao_);
    CalculaReajustePorPreco();
    // CalculaReajustePorPreco has already computed a minimum with the former discount, so the
    // minimum is computed again once this one is set.
    campo(listas, "DESCONTO_MAXIMO").SetAsFloat(0.01);
    CalculaValorMinimo();
    campo(listas, "PER_COMISSAO").SetAsFloat(0);
    campo(listas, "ATIVO").SetAsString(QStringLiteral("S"));
    campo(listas, "DESTAQUE").SetAsString(QStringLiteral("N"));
}

QString EstagioListasPreco::RecusaTeclaComissao(const QString &campoGrade) const
{
    if (!listas.Active() || (listas.IsEmpty() && listas.State() != DatasetState::Insert))
        return {};
    // An empty answer means the key is accepted. Type 0 closes the minimum and maximum commission
    // columns and type 1 closes the single commission column; a null or any other type closes
    // none.
    const db::Field &tipo = campo(listas, "TIPO_COMISSAO");
    if (tipo.IsNull())
        return {};
    const QString c = campoGrade.toUpper();
    if ((c == u"COMISSAO_MIN" || c == u"COMISSAO_MAX") && tipo.AsInteger() == 0)
        return S("Lista de Preço está configurada para COMISSÃO FIXA!\n"
                 "Impossível alterar os campos de COMISSÃO MÍNIMA e COMISSÃO MÁXIMA!");
    if (c == u"PER_COMISSAO" && tipo.AsInteger() == 1)
        return S("Lista de Preço está configurada para COMISSÃO POR FAIXA DE VALOR!\n"
                 "Impossível alterar o campo de COMISSÃO!");
    return {};
}

void EstagioListasPreco::FaixaReajusteInformado()
{
    // A cleared readjustment leaves the sale price as it is instead of pricing the range as if 0
    // had been typed.
    if (!editando(faixas) || campo(faixas, "PERC_REAJUSTE").IsNull())
        return;
    campo(faixas, "VLR_VENDA")
        .SetAsFloat(vendaFaixa(BaseDaLista(), numero(faixas, "PERC_REAJUSTE")));
}

void EstagioListasPreco::FaixaVendaInformada()
{
    if (!editando(faixas) || campo(faixas, "VLR_VENDA").IsNull())
        return;
    // Rounded to the cent, as the list row's readjustment: 10.57 on 10.00 gives 5.70.
    if (const auto r = reajusteFaixa(numero(faixas, "VLR_VENDA"), BaseDaLista()))
        campo(faixas, "PERC_REAJUSTE").SetAsFloat(*r);
}

void EstagioListasPreco::FaixaDescontoInformado()
{
    // "Vlr. Min." is calculated from the discount and follows it when the record is read.
    if (editando(faixas))
        calcFaixa(faixas);
}

void EstagioListasPreco::FaixaMinimoInformado(double minimo)
{
    // The minimum shown is a calculated column, so a typed one is kept as the discount that
    // produces it: with a price of 20.00, a stored discount of 10 makes calcFaixa show 18.00. A
    // minimum of 0 is ignored.
    if (!editando(faixas) || minimo == 0)
        return;
    if (const auto d = descontoPorMinimo(numero(faixas, "VLR_VENDA"), minimo))
        campo(faixas, "PERC_DESCONTO").SetAsFloat(*d);
}

// --- Events ---------------------------------------------------------------------------------

void EstagioListasPreco::calcLista(Dataset &d)
{
    const double venda = numero(d, "VR_VENDA");
    // Profit is shown over the cost even when the list is based on the default sale price. A zero
    // cost, or no result from margemSobreCusto, shows as 0.
    campo(d, "LUCRO_CALC")
        .SetAsFloat(custo_ == 0 ? 0.0 : margemSobreCusto(venda, custo_).value_or(0.0));
    const db::Field &tipo = campo(d, "TIPO_ALTERACAO");
    campo(d, "BASE_REAJUSTE")
        .SetValue(tipo.IsNull()           ? QString()
                  : tipo.AsInteger() != 0 ? S("Preço de Custo")
                                          : S("Vlr Venda Padrão"));
}

void EstagioListasPreco::calcFaixa(Dataset &d)
{
    // The unit is not a column of the ranges table; both unit columns repeat the one held for the
    // product.
    campo(d, "UNID").SetValue(unidade_);
    campo(d, "UNID2").SetValue(unidade_);
    const double venda = numero(d, "VLR_VENDA");
    if (std::trunc(venda) != 0)
        campo(d, "VLR_MIN_CALC").SetAsFloat(round2((1 - numero(d, "PERC_DESCONTO") / 100) * venda));
    else
        campo(d, "VLR_MIN_CALC").Clear();
}

void EstagioListasPreco::listaBeforePost(Dataset &d)
{
    // Both refusals come before any field is written. The offered lists are checked only on
    // insertion, since an edited row already has its list staged and would not be among them.
    const QString lista = campo(d, "COD_LSTPRC").AsString().trimmed();
    if (lista.isEmpty())
        throw Error(S("Informe a lista de preço."));
    if (d.State() == DatasetState::Insert && !ListasOferecidas().contains(lista))
        throw Error(S("A lista de preço %1 não pode ser incluída para o produto.").arg(lista));
    campo(d, "COD_LSTPRC").SetValue(lista);
    campo(d, "COD_EMP").SetValue(ctx_.empresa);
    campo(d, "COD_PROD").SetValue(produto_);
    campo(d, "USUARIO").SetValue(ctx_.usuario.left(30));
    // Holds the base the list works on, so for a list based on the sale price this is the default
    // sale price and not the cost.
    campo(d, "VR_CUSTO_ATUAL").SetAsFloat(baseSobreCusto(d) ? custo_ : vendaPadrao_);
}

void EstagioListasPreco::listaBeforeDelete(Dataset &d)
{
    // The last staged list cannot be deleted: the product must keep at least one.
    if (d.RecordCount() <= 1)
        throw Error(S("Obrigatório utilização de ao menos uma lista de preço para o produto!!"));
    const QString lista = campo(d, "COD_LSTPRC").AsString().trimmed();
    // ExcluiFaixasDaLista: the list's live ranges go at the finalisation, its staged ones now.
    db::Transaction tx(db_);
    // Takes the live ranges from the live table, so it also covers those whose staged copy is
    // already gone. NOT EXISTS skips the ones faixaBeforeDelete has recorded before.
    db_.exec(
        S("INSERT INTO VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC (COD_EMP, COD_LSTPRC, COD_PROD,"
          " SEQ) SELECT Q.COD_EMP, Q.COD_LSTPRC, Q.COD_PROD, Q.SEQ FROM VD_LISTAPRECO_ITEMQTD Q"
          " WHERE Q.COD_EMP = ? AND Q.COD_LSTPRC = ? AND Q.COD_PROD = ? AND NOT EXISTS"
          " (SELECT 1 FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC E WHERE E.COD_EMP = Q.COD_EMP"
          " AND E.COD_LSTPRC = Q.COD_LSTPRC AND E.COD_PROD = Q.COD_PROD AND E.SEQ = Q.SEQ)"),
        {ctx_.empresa, lista, produto_});
    db_.exec(S("DELETE FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO WHERE COD_EMP = ? AND COD_LSTPRC = ?"
               " AND COD_PROD = ?"),
             {ctx_.empresa, lista, produto_});
    tx.commit();
    // The rows on display have just been deleted from the table. Closing the dataset also keeps
    // AfterScroll from reopening it when the cursor moves.
    if (faixas.Active())
        faixas.Close();
}

void EstagioListasPreco::faixaBeforePost(Dataset &d)
{
    if (!listas.Active() || (listas.IsEmpty() && listas.State() != DatasetState::Insert))
        throw Error(S("Informe a lista de preço antes das faixas de quantidade."));
    // The range takes its keys from the context and the current list row, whatever the record
    // held. A number is drawn only when SEQ is null, so an edited range keeps its identity.
    campo(d, "COD_EMP").SetValue(ctx_.empresa);
    campo(d, "COD_PROD").SetValue(produto_);
    campo(d, "COD_LSTPRC").SetValue(campo(listas, "COD_LSTPRC").AsString().trimmed());
    if (campo(d, "SEQ").IsNull())
        campo(d, "SEQ").SetValue(app::ProximoCodigo(
            db_, QStringLiteral("SEQ"), QStringLiteral("VD_LISTAPRECO_ITEMQTD_ALTPRECO")));
}

void EstagioListasPreco::faixaBeforeDelete(Dataset &d)
{
    const db::Field &original = campo(d, "SEQ_ORIGINAL");
    // A range typed during this staging has no live counterpart, so deleting its staged row is
    // enough.
    if (original.IsNull())
        return;
    // The key carries the live number, not the staged one: deleting staged range 31 that stands
    // for live range 7 records 7.
    const QVariantList chave{ctx_.empresa, campo(d, "COD_LSTPRC").AsString().trimmed(), produto_,
                             original.AsInteger()};
    const bool registrada =
        db_.scalar(S("SELECT COUNT(*) FROM VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC WHERE COD_EMP = ?"
                     " AND COD_LSTPRC = ? AND COD_PROD = ? AND SEQ = ?"),
                   chave)
            .toInt() > 0;
    // Recorded once per live range, even if it was already noted.
    if (!registrada)
        db_.exec(S("INSERT INTO VD_LISTAPRECO_ITEMQTD_ALTPRECO_EXC (COD_EMP, COD_LSTPRC, COD_PROD,"
                   " SEQ) VALUES (?, ?, ?, ?)"),
                 chave);
}

} // namespace tarvo::pricing
