/*
 * Forms, validates, saves and deletes price lists. LeContextoLista gathers the parameters and the
 * header's settings into a context, which the price rules and the bulk routines take to choose
 * base, mode and commission fields. Rules and bulk routines change the datasets in memory;
 * GravaListaPreco later applies header, items, ranges and weight in one transaction, and puts the
 * datasets back if a step fails. Validations and link checks return a refusal for the caller to
 * show, while failed writes throw. VLR_MIN depends on VR_VENDA, so the sale value is computed
 * first throughout.
 */
#include "pricing/price_list.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

#include <memory>

namespace tarvo::pricing {

namespace {

using db::Dataset;
using db::DatasetState;

// The messages contain accented letters in UTF-8, which the Latin-1 conversion used for field
// names would garble.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

db::Field &campo(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name));
}

double numero(const Dataset &d, const char *name)
{
    return campo(d, name).AsFloat();
}

// Text made of spaces counts as empty too, so a code or description of blanks does not pass the
// header validation.
bool vazio(const Dataset &d, const char *name)
{
    const db::Field &f = campo(d, name);
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

bool editando(const Dataset &d)
{
    return d.State() == DatasetState::Edit || d.State() == DatasetState::Insert;
}

QString textoTrim(const Dataset &d, const char *name)
{
    return campo(d, name).AsString().trimmed();
}

// The sale-price rule without the minimum value that follows it.
void precoVenda(Dataset &itens, const ContextoLista &ctx, const OpcoesReajuste &op)
{
    if (!editando(itens))
        return;
    // VR_COMPRA is optional in the dataset: FindField allows for its absence, whereas
    // VR_CUSTO_ATUAL is fetched as a required field.
    const db::Field *compra = itens.FindField(QStringLiteral("VR_COMPRA"));
    const bool sobreCusto = ctx.tipoAlteracao == 1;
    // A list on the cost starts from VR_COMPRA when the dataset has it filled; otherwise, and for
    // a list on the standard price, the base is VR_CUSTO_ATUAL.
    const db::Field &base =
        sobreCusto && compra && !compra->IsNull() ? *compra : campo(itens, "VR_CUSTO_ATUAL");
    if (base.IsNull())
        return;
    const double reajuste = numero(itens, "PERC_LUCRO");
    const double custoAtual = numero(itens, "VR_CUSTO_ATUAL");
    // This comes before the option test because a zero readjustment sets the price even when the
    // readjustment option is off. The price is then VR_CUSTO_ATUAL itself: 12.3456 stays so in a
    // list on the cost and becomes 12.35 in one on the standard price.
    if (reajuste == 0) {
        campo(itens, "VR_VENDA")
            .SetAsFloat(sobreCusto ? custoAtual : ArredondaValor(custoAtual, 2));
        return;
    }
    if (!op.reajuste)
        return;
    // In percent mode a base of 40.00 with 25 gives 50.00. In amount mode 12.345 plus 1 gives
    // 13.35 in a list on the standard price and stays 13.345 in a list on the cost.
    campo(itens, "VR_VENDA")
        .SetAsFloat(vendaLista(ctx.modo(), base.AsFloat(), reajuste, !sobreCusto));
}

// Writes just the fields that the list's commission type uses; those of the other type are left as
// they are in the record.
void poeComissoes(Dataset &itens, const ContextoLista &ctx, const ValoresOpcao &v)
{
    if (ctx.tipoComissao == 1) {
        campo(itens, "COMISSAO_MIN").SetAsFloat(v.comissaoMin);
        campo(itens, "COMISSAO_MAX").SetAsFloat(v.comissaoMax);
    } else {
        campo(itens, "PER_COMISSAO").SetAsFloat(v.comissao);
    }
}

// A new item of the list with the values of an options dialog and its sale value.
void novoItem(Dataset &itens, const QString &codigo, const ContextoLista &ctx,
              const ProdutoSelecionado &p, const ValoresOpcao &v)
{
    // The record is left unposted and without VLR_MIN: CriaItensLista and AdicionaProdutosLista
    // each work out the minimum in their own way and then post it.
    itens.Append();
    campo(itens, "COD_EMP").SetValue(ctx.empresa);
    campo(itens, "COD_LSTPRC").SetValue(codigo);
    campo(itens, "ATIVO").SetValue(QStringLiteral("S"));
    campo(itens, "DESTAQUE").SetValue(QStringLiteral("N"));
    campo(itens, "COD_PROD").SetValue(p.codigo);
    // The standard value and the readjustment must be in the record before precoVenda runs, since
    // it reads both from there and not from its arguments.
    campo(itens, "VR_CUSTO_ATUAL").SetAsFloat(ctx.tipoAlteracao == 1 ? p.vrCompra : p.vrVenda);
    campo(itens, "PERC_LUCRO").SetAsFloat(v.reajuste);
    precoVenda(itens, ctx, OpcoesReajuste());
    poeComissoes(itens, ctx, v);
    campo(itens, "DESCONTO_MAXIMO").SetAsFloat(v.descontoMaximo);
}

// Fixed fragments for the product filter; the values are bound.
void filtroProdutos(const FiltroProdutos &filtro, QString &sql, QVariantList &valores)
{
    // A null value means no condition on that column. The text and its value are added together,
    // which keeps the question marks and the bound values in the same order.
    const QList<QPair<const char *, QVariant>> condicoes{
        {" AND P.CLASSE = ?", filtro.classe},
        {" AND P.GRUPO = ?", filtro.grupo},
        {" AND P.FABRICANTE = ?", filtro.fabricante}};
    for (const auto &[fragmento, valor] : condicoes)
        if (!valor.isNull()) {
            sql += QString::fromLatin1(fragmento);
            valores << valor;
        }
}

// The active products of the company, with the branch's values when the list reads one.
QString selecaoProdutos(const ContextoLista &ctx, QVariantList &valores)
{
    // leProdutos reads these columns by position (code, display code, description, sale value,
    // purchase value), so both branches below must keep this order.
    QString sql = QStringLiteral("SELECT P.COD_PROD, FN_CODIGO_PRODUTO(P.COD_EMP, P.COD_PROD),"
                                 " P.DESCRICAO,");
    if (ctx.filialDosPrecos() != 0) {
        // The inner join leaves out products without a row for the branch. Its question mark comes
        // before the company's in the text, so the branch is also the first value bound.
        sql += QStringLiteral(" F.VR_VENDA, F.VR_COMPRA FROM CE_PRODUTOS P JOIN"
                              " CE_PRODUTOS_FILIAL F ON F.COD_EMP = P.COD_EMP AND"
                              " F.COD_PROD = P.COD_PROD AND F.COD_FIL = ?");
        valores << ctx.filialDosPrecos();
    } else {
        sql += QStringLiteral(" P.VR_VENDA, P.VR_COMPRA FROM CE_PRODUTOS P");
    }
    // The statement ends inside its WHERE, so callers can append further conditions starting with
    // AND, and then the ORDER BY.
    sql += QStringLiteral(" WHERE P.COD_EMP = ? AND P.INC_ICM = 'S'");
    valores << ctx.empresa;
    return sql;
}

QList<ProdutoSelecionado> leProdutos(db::Database &db, const QString &sql,
                                     const QVariantList &valores, const QSet<int> &fora = {})
{
    QList<ProdutoSelecionado> lista;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next()) {
        ProdutoSelecionado p;
        p.codigo = q.value(0).toInt();
        if (fora.contains(p.codigo))
            continue;
        p.codigoExibicao = q.value(1).toString();
        p.descricao = q.value(2).toString();
        // Four decimals are kept here; any rounding to the cent is left to the price rules, which
        // depend on the kind of list.
        p.vrVenda = ArredondaValor(q.value(3).toDouble(), 4);
        p.vrCompra = ArredondaValor(q.value(4).toDouble(), 4);
        lista << p;
    }
    return lista;
}

// Runs one step of the save; its failure carries the step's message.
template <typename Step> void etapa(const char *mensagem, Step step)
{
    // The new error replaces the original but keeps its text after the step's message. It still
    // travels up to the catch of GravaListaPreco, which restores the datasets.
    try {
        step();
    } catch (const std::exception &e) {
        throw Error(S(mensagem) + errorMessage(e));
    }
}

// Run before ApplyUpdates, so that a record the user is still typing is part of what gets applied.
void postaPendente(Dataset &d)
{
    if (d.Active() && editando(d))
        d.Post();
}

// A missing or invalid date gives an empty text, so the audit line is still built for a header
// without dates.
QString dataTexto(const db::Field &f)
{
    const QDateTime dt = f.Value().toDateTime();
    return dt.isValid() ? dt.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

QString sistemaListaPreco()
{
    return QStringLiteral("Vendas");
}

// The parameters are read whether or not a list is open. Without an open header record, the list's
// own settings keep the defaults of ContextoLista.
ContextoLista LeContextoLista(db::Database &db, int empresa, const Dataset &cabecalho)
{
    ContextoLista ctx;
    ctx.empresa = empresa;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"));
    if (q.next()) {
        ctx.tipoCalcVrVenda = q.value(0).toInt();
        ctx.precosPorFilial = q.value(1).toString().trimmed() == QLatin1String("S");
    }
    if (cabecalho.Active() && !cabecalho.IsEmpty()) {
        ctx.tipoAlteracao = campo(cabecalho, "TIPO_ALTERACAO").AsInteger();
        ctx.tipoComissao = campo(cabecalho, "TIPO_COMISSAO").AsInteger();
        ctx.filial = campo(cabecalho, "COD_FIL_PDR").AsInteger();
    }
    return ctx;
}

// Repeats the guards of precoVenda because that function does not tell whether it wrote a price.
// Without them the minimum would be recalculated over an unchanged price: with a readjustment of
// 10 and the option off, neither VR_VENDA nor VLR_MIN may change.
void RegraPrecoVenda(Dataset &itens, const ContextoLista &ctx, const OpcoesReajuste &op)
{
    if (!editando(itens))
        return;
    const db::Field *compra = itens.FindField(QStringLiteral("VR_COMPRA"));
    const db::Field &base = ctx.tipoAlteracao == 1 && compra && !compra->IsNull()
                                ? *compra
                                : campo(itens, "VR_CUSTO_ATUAL");
    if (base.IsNull())
        return;
    if (numero(itens, "PERC_LUCRO") != 0 && !op.reajuste)
        return;
    precoVenda(itens, ctx, op);
    RegraValorMinimo(itens, ctx, op);
}

// The reverse of RegraPrecoVenda: the typed price stays as it is and the readjustment follows it.
// In percent mode, 55.00 over a standard value of 50.00 gives 10; in amount mode it gives 5.00. An
// empty price skips that step, but the minimum is still refreshed.
void RegraReajustePorPreco(Dataset &itens, const ContextoLista &ctx, const OpcoesReajuste &op)
{
    if (!editando(itens))
        return;
    if (!campo(itens, "VR_VENDA").IsNull()) {
        // A zero standard value leaves the readjustment as it is.
        if (const auto r = reajustePorPreco(ctx.modo(), numero(itens, "VR_VENDA"),
                                            numero(itens, "VR_CUSTO_ATUAL")))
            campo(itens, "PERC_LUCRO").SetAsFloat(*r);
    }
    RegraValorMinimo(itens, ctx, op);
}

void RegraValorMinimo(Dataset &itens, const ContextoLista &ctx, const OpcoesReajuste &op)
{
    if (!editando(itens))
        return;
    const double venda = numero(itens, "VR_VENDA");
    // With neither the discount nor the readjustment option on, the discount is ignored and the
    // minimum equals the sale value. In amount mode, 50.00 with a maximum discount of 5.00 gives
    // 45.00.
    campo(itens, "VLR_MIN")
        .SetAsFloat(op.descontoMaximo || op.reajuste
                        ? valorMinimo(ctx.modo(), venda, numero(itens, "DESCONTO_MAXIMO"))
                        : venda);
}

// Typed percentage to price: 5 over a standard value of 20.00 gives 21.00. An empty percentage
// leaves the price alone, while a typed 0 sets it to the standard value rounded to the cent.
void FaixaReajusteInformado(Dataset &faixas, double custoAtual)
{
    if (campo(faixas, "PERC_REAJUSTE").IsNull())
        return;
    campo(faixas, "VLR_VENDA").SetAsFloat(vendaFaixa(custoAtual, numero(faixas, "PERC_REAJUSTE")));
}

// Typed price to percentage: 21.00 over 20.00 gives 5. With a standard value of 0 no percentage
// exists, and the field keeps what it had.
void FaixaVendaInformada(Dataset &faixas, double custoAtual)
{
    if (campo(faixas, "VLR_VENDA").IsNull())
        return;
    if (const auto r = reajusteFaixa(numero(faixas, "VLR_VENDA"), custoAtual))
        campo(faixas, "PERC_REAJUSTE").SetAsFloat(*r);
}

// The minimum itself is not stored here, only the discount it stands for: 45.00 on a sale value of
// 50.00 gives 10. A minimum of 0 counts as not informed, and a sale value of 0 leaves the discount
// untouched.
void FaixaMinimoInformado(Dataset &faixas, double minimo)
{
    if (minimo == 0)
        return;
    if (const auto d = descontoPorMinimo(numero(faixas, "VLR_VENDA"), minimo))
        campo(faixas, "PERC_DESCONTO").SetAsFloat(*d);
}

// Stops at the first problem, so the order of the tests decides which message and field the user
// gets. A default RecusaLista means the header is accepted.
RecusaLista ValidaCabecalhoLista(const Dataset &cab, bool nova)
{
    const auto recusa = [](const char *mensagem, CampoLista c, const char *tipo = "I") {
        return RecusaLista{S(mensagem), QString::fromLatin1(tipo), c};
    };
    if (vazio(cab, "COD_LSTPRC"))
        return recusa("Informe o código da Lista de Preço", CampoLista::Codigo);
    if (vazio(cab, "DESCRICAO"))
        return recusa("Informe a descrição da Lista de Preço", CampoLista::Descricao);
    const QDateTime inicio = campo(cab, "DT_VIGENCIA_INICIO").Value().toDateTime();
    const QDateTime fim = campo(cab, "DT_VIGENCIA_FINAL").Value().toDateTime();
    // Compares the days without the time, so a list may start and end on the same date. It needs
    // both dates; a missing one is reported by the next two tests.
    if (inicio.isValid() && fim.isValid() && fim.date() < inicio.date())
        return recusa("Data inicial é maior que a Data final", CampoLista::DataInicial);
    if (!inicio.isValid())
        return recusa("Informe a data inicial da vigência", CampoLista::DataInicial);
    if (!fim.isValid())
        return recusa("Informe a data final da vigência", CampoLista::DataFinal);
    // Which fields count as the commission depends on the type: the pair of limits for a band,
    // PERCCOMISSAO for a fixed one. One filled limit is enough here; the band test further down
    // judges the pair.
    const bool faixa = campo(cab, "TIPO_COMISSAO").AsInteger() == 1;
    const bool comissaoVazia = faixa ? vazio(cab, "COMISSAO_MIN") && vazio(cab, "COMISSAO_MAX")
                                     : vazio(cab, "PERCCOMISSAO");
    // Automatic inclusion is refused only when readjustment, discount and commission are all
    // empty; any one of them satisfies it.
    if (textoTrim(cab, "HAB_INC_AUTPROD") == QLatin1String("S") &&
        vazio(cab, "PERCREAJUSTEPADRAO") && vazio(cab, "PERCDESCONTOMAXIMO") && comissaoVazia)
        return recusa("Informe os dados da inclusão automática de produtos!",
                      CampoLista::ReajustePadrao);
    // Applied to new lists alone, so an existing list with a longer code can still be edited and
    // saved.
    if (nova && textoTrim(cab, "COD_LSTPRC").size() > 4)
        return recusa("Não é permitido salvar lista de preço com código contendo mais do que 4 "
                      "caracteres!",
                      CampoLista::Codigo, "E");
    if (faixa) {
        // Limits of 0 and 0 are valid. A minimum of 2 with a maximum of 0 asks for the maximum,
        // and 5 with 3 is refused as inverted.
        switch (verificaFaixaComissao(numero(cab, "COMISSAO_MIN"), numero(cab, "COMISSAO_MAX"))) {
        case FaixaComissao::InformeMaxima:
            return recusa("Informe a comissão máxima!", CampoLista::ComissaoMax);
        case FaixaComissao::InformeMinima:
            return recusa("Informe a comissão mínima!", CampoLista::ComissaoMin);
        case FaixaComissao::MinimaMaiorQueMaxima:
            return recusa("A comissão mínima não pode ser maior que a comissão máxima!",
                          CampoLista::ComissaoMin);
        case FaixaComissao::Valida:
            break;
        }
    }
    return {};
}

// Follows the same first-refusal pattern as the header. A readjustment or price of 0 is accepted,
// as just an empty field is refused, while a product code of 0 counts as not informed.
RecusaLista ValidaItemLista(const Dataset &itens, int tipoComissao)
{
    const auto recusa = [](const char *mensagem, CampoLista c) {
        return RecusaLista{S(mensagem), QStringLiteral("I"), c};
    };
    if (campo(itens, "COD_PROD").AsInteger() == 0)
        return recusa("Informe o Código do Produto", CampoLista::Produto);
    if (campo(itens, "PERC_LUCRO").IsNull())
        return recusa("Informe o Percentual de Lucro", CampoLista::Reajuste);
    if (campo(itens, "VR_VENDA").IsNull())
        return recusa("Informe o Valor da venda", CampoLista::VrVenda);
    if (tipoComissao == 1) {
        switch (
            verificaFaixaComissao(numero(itens, "COMISSAO_MIN"), numero(itens, "COMISSAO_MAX"))) {
        case FaixaComissao::InformeMaxima:
            return recusa("Informe a comissão máxima!", CampoLista::ComissaoMax);
        case FaixaComissao::InformeMinima:
            return recusa("Informe a comissão mínima!", CampoLista::ComissaoMin);
        case FaixaComissao::MinimaMaiorQueMaxima:
            return recusa("A comissão mínima não pode ser maior que a comissão máxima!",
                          CampoLista::ComissaoMin);
        case FaixaComissao::Valida:
            break;
        }
    }
    return {};
}

// The code is trimmed because GravaListaPreco stores it trimmed; a typed trailing space would
// otherwise hide an existing list.
bool CodigoListaExiste(db::Database &db, int empresa, const QString &codigo)
{
    return !db.scalar(QStringLiteral("SELECT COD_LSTPRC FROM VD_LISTAPRECO WHERE COD_EMP = ? AND"
                                     " COD_LSTPRC = ?"),
                      {empresa, codigo.trimmed()})
                .isNull();
}

QList<ProdutoSelecionado> SelecionaProdutosCriacao(db::Database &db, const ContextoLista &ctx,
                                                   const FiltroProdutos &filtro)
{
    QVariantList valores;
    QString sql = selecaoProdutos(ctx, valores);
    filtroProdutos(filtro, sql, valores);
    // The order goes last, after the filter's conditions. The product code breaks ties, so
    // products with the same description come out in a stable order.
    sql += QStringLiteral(" ORDER BY P.DESCRICAO") + db::textCollationClause(db.engine()) +
           QStringLiteral(", P.COD_PROD");
    return leProdutos(db, sql, valores);
}

int CriaItensLista(Dataset &itens, const QString &codigo, const ContextoLista &ctx,
                   const QList<ProdutoSelecionado> &produtos, const ValoresOpcao &v,
                   const std::function<void(int)> &progresso)
{
    // A record left half typed is dropped, so that it does not mix with the items about to be
    // appended.
    if (editando(itens))
        itens.Cancel();
    int criados = 0;
    for (const ProdutoSelecionado &p : produtos) {
        novoItem(itens, codigo, ctx, p, v);
        const double venda = numero(itens, "VR_VENDA");
        const double d = v.descontoMaximo;
        // novoItem has set the price but not the minimum. Without a discount the minimum is the
        // sale value: kept as it is in amount mode, where a list on the cost may hold 12.3456, and
        // rounded to the cent in percent mode.
        double minimo = 0;
        if (d != 0)
            minimo = valorMinimo(ctx.modo(), venda, d);
        else
            minimo = ctx.modo() == ModoLista::Valor ? venda : ArredondaValor(venda, 2);
        campo(itens, "VLR_MIN").SetAsFloat(minimo);
        itens.Post();
        ++criados;
        // Reported after the post, so the first call carries 1 and the last one equals the
        // returned total.
        if (progresso)
            progresso(criados);
    }
    return criados;
}

void ReajustaItensLista(db::Database &db, Dataset &itens, Dataset &faixas, const ContextoLista &ctx,
                        const OpcoesReajuste &op, const ValoresOpcao &v)
{
    // The branch rows of every item, read together.
    QHash<int, QPair<double, double>> filial; // product → (VR_VENDA, VR_COMPRA)
    // One query serves the whole list instead of one per item. When the list does not use branch
    // prices the map stays empty, and the loop below leaves VR_CUSTO_ATUAL and the ranges
    // untouched.
    if (ctx.precosPorFilial && ctx.filial != 0) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, VR_VENDA, VR_COMPRA FROM"
                                             " CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND"
                                             " COD_FIL = ?"),
                              {ctx.empresa, ctx.filial});
        while (q.next())
            filial.insert(q.value(0).toInt(), {ArredondaValor(q.value(1).toDouble(), 4),
                                               ArredondaValor(q.value(2).toDouble(), 4)});
    }
    // The ranges of each product, as held in the window.
    QHash<int, QList<db::Bookmark>> faixasDoProduto;
    // Saved before the filter is switched off, because the ranges of every item have to be reached
    // and not just those the filter lets through.
    const QString filtroFaixas = faixas.Active() ? faixas.Filter() : QString();
    const bool filtradas = faixas.Active() && faixas.Filtered();
    // Ranges are percentages, so they are recalculated only in percent mode, with the readjustment
    // option on and branch values at hand. Bookmarks are gathered per product once, which avoids
    // scanning all ranges again for each item.
    if (!filial.isEmpty() && faixas.Active() && ctx.modo() == ModoLista::Percentual &&
        op.reajuste) {
        faixas.SetFiltered(false);
        for (faixas.First(); !faixas.Eof(); faixas.Next())
            faixasDoProduto[campo(faixas, "COD_PROD").AsInteger()] << faixas.GetBookmark();
    }

    for (itens.First(); !itens.Eof(); itens.Next()) {
        // The order inside the loop matters: the chosen options go in first, then the branch's
        // standard value, then the sale value that uses both, and last the minimum that uses the
        // sale value.
        itens.Edit();
        if (op.reajuste)
            campo(itens, "PERC_LUCRO").SetAsFloat(v.reajuste);
        if (op.descontoMaximo)
            campo(itens, "DESCONTO_MAXIMO").SetAsFloat(v.descontoMaximo);
        if (ctx.tipoComissao == 1) {
            if (op.comissaoMin)
                campo(itens, "COMISSAO_MIN").SetAsFloat(v.comissaoMin);
            if (op.comissaoMax)
                campo(itens, "COMISSAO_MAX").SetAsFloat(v.comissaoMax);
        } else if (op.comissao) {
            campo(itens, "PER_COMISSAO").SetAsFloat(v.comissao);
        }
        const int produto = campo(itens, "COD_PROD").AsInteger();
        const auto f = filial.constFind(produto);
        // An item without a branch row keeps its standard value and its ranges.
        if (f != filial.constEnd()) {
            const double custo = ctx.tipoAlteracao == 1 ? f->second : f->first;
            campo(itens, "VR_CUSTO_ATUAL").SetAsFloat(custo);
            for (const db::Bookmark &b : faixasDoProduto.value(produto)) {
                faixas.GotoBookmark(b);
                faixas.Edit();
                const double perc = numero(faixas, "PERC_REAJUSTE");
                // A range at 0 % takes the branch value unrounded, with up to four decimals; any
                // other goes through vendaFaixa and ends at the cent.
                campo(faixas, "VLR_VENDA").SetAsFloat(perc == 0 ? custo : vendaFaixa(custo, perc));
                faixas.Post();
            }
        }
        precoVenda(itens, ctx, op);
        const db::Field &desconto = campo(itens, "DESCONTO_MAXIMO");
        const double venda = numero(itens, "VR_VENDA");
        // The cases are tried in this order. An empty discount copies the sale value, amount mode
        // subtracts, and a zero percentage rounds to the cent. A non-zero percentage is applied
        // only when the discount or readjustment option is on; otherwise the stored minimum stays.
        if (desconto.IsNull())
            campo(itens, "VLR_MIN").SetAsFloat(venda);
        else if (ctx.modo() == ModoLista::Valor)
            campo(itens, "VLR_MIN").SetAsFloat(ArredondaValor(venda - desconto.AsFloat(), 2));
        else if (desconto.AsFloat() == 0)
            campo(itens, "VLR_MIN").SetAsFloat(ArredondaValor(venda, 2));
        else if (op.descontoMaximo || op.reajuste)
            campo(itens, "VLR_MIN").SetAsFloat(valorMinimo(ctx.modo(), venda, desconto.AsFloat()));
        itens.Post();
    }
    // Puts the caller's filter back; an unfiltered dataset was never changed in this respect.
    if (faixas.Active() && filtradas) {
        faixas.SetFilter(filtroFaixas);
        faixas.SetFiltered(true);
    }
}

QList<ProdutoSelecionado> SelecionaProdutosForaLista(db::Database &db, const ContextoLista &ctx,
                                                     const QString &codigo, Dataset &itens,
                                                     const FiltroProdutos &filtro)
{
    QVariantList valores;
    QString sql = selecaoProdutos(ctx, valores);
    // The query can exclude just the items already stored. The list code is bound here, before the
    // filter's values, because its question mark comes before theirs.
    sql +=
        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM VD_LISTAPRECO_ITEM I WHERE"
                       " I.COD_EMP = P.COD_EMP AND I.COD_LSTPRC = ? AND I.COD_PROD = P.COD_PROD)");
    valores << codigo.trimmed();
    filtroProdutos(filtro, sql, valores);
    sql += QStringLiteral(" ORDER BY P.DESCRICAO") + db::textCollationClause(db.engine()) +
           QStringLiteral(", P.COD_PROD");
    // The cached items count as held.
    QSet<int> emCache;
    // Items added in memory but not saved yet are unknown to the query; without this set they
    // would be offered again and could enter the list twice.
    if (itens.Active())
        for (int row = 0; row < itens.viewRowCount(); ++row)
            emCache.insert(itens.valueAt(row, campo(itens, "COD_PROD")).toInt());
    return leProdutos(db, sql, valores, emCache);
}

int AdicionaProdutosLista(Dataset &itens, const QString &codigo, const ContextoLista &ctx,
                          const QList<ProdutoSelecionado> &produtos, const ValoresOpcao &v)
{
    if (editando(itens))
        itens.Cancel();
    int incluidos = 0;
    for (const ProdutoSelecionado &p : produtos) {
        novoItem(itens, codigo, ctx, p, v);
        const double venda = numero(itens, "VR_VENDA");
        // Unlike CriaItensLista, a missing discount copies the sale value as it stands in both
        // modes, without rounding it.
        campo(itens, "VLR_MIN")
            .SetAsFloat(v.descontoMaximo != 0 ? valorMinimo(ctx.modo(), venda, v.descontoMaximo)
                                              : venda);
        itens.Post();
        ++incluidos;
    }
    return incluidos;
}

// The header's fields supply the codes, dates and flags, while the figures arrive as text already
// formatted by the caller. `operacao` is printed and also compared literally: "Atualizar" changes
// the label of the dates and "Criar" that of the discount.
QString LinhaAuditoriaLista(const QString &operacao, const Dataset &cab, const QString &reajuste,
                            const QString &desconto, const QString &comissao,
                            const QString &comissaoMin, const QString &comissaoMax)
{
    const bool criar = operacao == QLatin1String("Criar");
    QString linha =
        S("Cad. Lista Preço - ") + operacao + S("; Código: ") + textoTrim(cab, "COD_LSTPRC") +
        (operacao == QLatin1String("Atualizar") ? S("; Dt.Vigência: ") : S("; Dt.Vig.: ")) +
        dataTexto(campo(cab, "DT_VIGENCIA_INICIO")) + QStringLiteral(" - ") +
        dataTexto(campo(cab, "DT_VIGENCIA_FINAL")) + S("; Inc.aut.prod.: ") +
        textoTrim(cab, "HAB_INC_AUTPROD") + S("; Ativo: ") + textoTrim(cab, "ATIVO") +
        S("; Hab.Lista p/ todos PDAs: ") + textoTrim(cab, "HAB_LST_PDA") +
        S("; Reaj.Padrão (%): ") + reajuste +
        (criar ? S("; Desc.Máx.: (%)") : S("; Desc.Máx. (%): ")) + desconto;
    // Only the figures of the list's commission type are printed; the other texts passed in are
    // ignored.
    if (campo(cab, "TIPO_COMISSAO").AsInteger() == 1)
        linha += S("; Tipo de Comissão: Faixa de Valor") + S("; Comissão Min: (%)") + comissaoMin +
                 S("; Comissão Max: (%)") + comissaoMax;
    else
        linha += S("; Tipo de Comissão: Comissão Fixa") + S("; Comissão: (%)") + comissao;
    return linha;
}

// Removes the ranges from the dataset in memory; the database sees it when GravaListaPreco applies
// the updates.
void ExcluiFaixasDoItem(Dataset &faixas, int produto)
{
    if (!faixas.Active())
        return;
    const bool filtradas = faixas.Filtered();
    const QString filtro = faixas.Filter();
    if (editando(faixas))
        faixas.Cancel();
    // Without this, ranges hidden by the current filter would survive their item.
    faixas.SetFiltered(false);
    faixas.First();
    while (!faixas.Eof()) {
        // After a deletion the next record takes the current position, so the cursor advances only
        // when the record is kept; advancing in both cases would skip one.
        if (campo(faixas, "COD_PROD").AsInteger() == produto)
            faixas.Delete();
        else
            faixas.Next();
    }
    faixas.SetFilter(filtro);
    faixas.SetFiltered(filtradas);
}

// A list without a weight row gives 0, which matches the save: GravaListaPreco stores no row for a
// weight of 0.
double PesoLista(db::Database &db, int empresa, const QString &codigo)
{
    return ArredondaValor(db.scalar(QStringLiteral("SELECT PESO FROM VD_LISTAPRECO_BLOQ_PESO"
                                                   " WHERE COD_EMP = ? AND COD_LSTPRC = ?"),
                                    {empresa, codigo.trimmed()})
                              .toDouble(),
                          3);
}

void GravaListaPreco(db::Database &db, const ListaEmGravacao &l)
{
    // Read before anything is posted, since posting takes the header out of Insert and a new list
    // would then be checked for the right to alter.
    const bool nova = l.cabecalho.State() == DatasetState::Insert;
    // The toolbar hides what the user may not do; the save checks it again.
    app::exigeDireito(db, l.empresa, l.usuario, sistemaListaPreco(), kMenuListaPreco,
                      kItemListaPreco, nova ? app::Direito::Incluir : app::Direito::Alterar);
    const QString codigo = textoTrim(l.cabecalho, "COD_LSTPRC");
    // A rollback undoes the database but not the datasets, whose pending changes are posted and
    // applied along the way. These images, taken before the first step, let the user correct the
    // problem and save again.
    const auto imagemCabecalho = l.cabecalho.TakeImage();
    const auto imagemItens = l.itens.Active() ? l.itens.TakeImage() : nullptr;
    const auto imagemFaixas = l.faixas.Active() ? l.faixas.TakeImage() : nullptr;
    try {
        db::Transaction tx(db);
        etapa("Erro ao salvar lista de preço. Msg Org: ", [&] {
            // A header that is not being edited is left alone; its code, already read above, still
            // serves the ranges and the weight.
            if (editando(l.cabecalho)) {
                campo(l.cabecalho, "COD_EMP").SetValue(l.empresa);
                campo(l.cabecalho, "COD_LSTPRC").SetValue(codigo);
            }
            postaPendente(l.cabecalho);
            l.cabecalho.ApplyUpdates();
        });
        etapa("Erro ao salvar itens da lista de preço. Msg Org: ", [&] {
            // Leaves this step only; the remaining ones still run.
            if (!l.itens.Active())
                return;
            postaPendente(l.itens);
            l.itens.ApplyUpdates();
        });
        etapa("Erro ao salvar quantidade de itens da lista de preço. Msg Org: ", [&] {
            if (!l.faixas.Active())
                return;
            postaPendente(l.faixas);
            // New ranges take reserved numbers inside the save's transaction: two users saving
            // at once never receive the same one.
            const bool filtradas = l.faixas.Filtered();
            // New ranges of items other than the one on display may be hidden by the filter and
            // would be left without a number.
            l.faixas.SetFiltered(false);
            for (l.faixas.First(); !l.faixas.Eof(); l.faixas.Next()) {
                // A filled SEQ marks a range that already has its number, which must not change.
                if (!campo(l.faixas, "SEQ").IsNull())
                    continue;
                l.faixas.Edit();
                campo(l.faixas, "SEQ")
                    .SetValue(app::ProximoCodigo(db, QStringLiteral("SEQ"),
                                                 QStringLiteral("VD_LISTAPRECO_ITEMQTD")));
                campo(l.faixas, "COD_EMP").SetValue(l.empresa);
                campo(l.faixas, "COD_LSTPRC").SetValue(codigo);
                l.faixas.Post();
            }
            l.faixas.SetFiltered(filtradas);
            l.faixas.ApplyUpdates();
        });
        etapa("Erro ao salvar peso da lista de preço. Msg Org: ", [&] {
            // Deleting and inserting again covers a new, a changed and a removed weight alike:
            // 2.3456 is stored as 2.346, and 0 leaves no row.
            db.exec(QStringLiteral("DELETE FROM VD_LISTAPRECO_BLOQ_PESO WHERE COD_EMP = ? AND"
                                   " COD_LSTPRC = ?"),
                    {l.empresa, codigo});
            if (l.peso > 0)
                db.exec(QStringLiteral("INSERT INTO VD_LISTAPRECO_BLOQ_PESO (COD_EMP, COD_LSTPRC,"
                                       " PESO) VALUES (?, ?, ?)"),
                        {l.empresa, codigo, ArredondaValor(l.peso, 3)});
        });
        tx.commit();
    } catch (...) {
        // The images of items and ranges exist only if those datasets were active. The exception
        // goes on unchanged, already carrying the message of the step that failed.
        l.cabecalho.RestoreImage(*imagemCabecalho);
        if (imagemItens)
            l.itens.RestoreImage(*imagemItens);
        if (imagemFaixas)
            l.faixas.RestoreImage(*imagemFaixas);
        throw;
    }
}

RecusaLista VerificaVinculosLista(db::Database &db, int empresa, const QString &codigo)
{
    const QString lista = codigo.trimmed();
    // These five are matched by the code alone, whatever the company.
    const QList<QPair<const char *, const char *>> usos{
        {"SELECT 1 FROM VD_VENDEDOR WHERE COD_LSTPRC = ?",
         " pois está vinculada à um ou mais vendedores!"},
        {"SELECT 1 FROM TCLIENTES WHERE COD_LSTPRC = ?",
         " pois está vinculada à um ou mais clientes!"},
        {"SELECT 1 FROM TCPG WHERE COD_LSTPRC = ?",
         " pois está vinculada à uma ou mais condições de pagamento!"},
        {"SELECT 1 FROM TCIDADES WHERE COD_LSTPRC = ?",
         " pois está vinculada à uma ou mais cidades!"},
        {"SELECT 1 FROM PV_PED_ITEM WHERE COD_LSTPRC = ?",
         " pois existe(m) venda(s) utilizando esta lista!"},
    };
    // The first link found decides the message, so the order of the list is also the order of
    // priority. One row is enough to refuse, hence the limit.
    for (const auto &[sql, texto] : usos)
        if (!db.scalar(QString::fromLatin1(sql) + QStringLiteral(" LIMIT 1"), {lista}).isNull())
            return RecusaLista{S("Não é possível excluir a lista de preços ") + lista + S(texto),
                               QStringLiteral("E"), CampoLista::Nenhum};
    // Unlike the five above, this link is searched within the company, and its refusal is of kind
    // "I" instead of "E".
    if (!db.scalar(QStringLiteral("SELECT 1 FROM VD_PARAM_VERBAXTPMOVTO WHERE COD_EMP = ? AND"
                                  " COD_LSTPRC_AFV = ? LIMIT 1"),
                   {empresa, lista})
             .isNull())
        return RecusaLista{S("Não é possível excluir a lista de preços ") + lista +
                               S(", pois ela está\nvinculada à um cadastro de Dedução de Verba x "
                                 "Tipo de Movimento.\nOperação cancelada!"),
                           QStringLiteral("I"), CampoLista::Nenhum};
    return {};
}

void ExcluiListaPreco(db::Database &db, int empresa, int usuario, const QString &codigo)
{
    // Outside the try block, so a refused right keeps its own message and does not get the
    // deletion prefix. The links are not looked at here: VerificaVinculosLista is a separate call
    // for the caller to make beforehand.
    app::exigeDireito(db, empresa, usuario, sistemaListaPreco(), kMenuListaPreco, kItemListaPreco,
                      app::Direito::Excluir);
    const QVariantList chave{empresa, codigo.trimmed()};
    try {
        db::Transaction tx(db);
        // The list's own row goes last, after the rows that refer to its code. The table names are
        // fixed in the code and just the key is bound.
        for (const char *tabela : {"VD_LISTAPRECO_ITEMQTD", "VD_LISTAPRECO_ITEM",
                                   "VD_LISTAPRECO_BLOQ_PESO", "VD_LISTAPRECO"})
            db.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela) +
                        QStringLiteral(" WHERE COD_EMP = ? AND COD_LSTPRC = ?"),
                    chave);
        tx.commit();
    } catch (const std::exception &e) {
        throw Error(S("Erro na exclusão. Mensagem original: ") + errorMessage(e));
    }
}

// True when a single TDIVISAO row is marked both as head office and as franchise; two different
// rows with one mark each do not count.
bool ModoFranquia(db::Database &db)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM TDIVISAO WHERE MATRIZ = 'S' AND FRANQUIA = 'S'"
                                     " LIMIT 1"))
                .isNull();
}

} // namespace tarvo::pricing
