/*
 * Handles the e-commerce side of a product's branch rows: the store lists, the lookups shown on
 * the tab, the removal of a branch and the checks before a save. ECommerceProduto holds stores and
 * classification names in memory, so its queries by branch or row need no database access but
 * depend on the two Carrega methods having run. The free functions work directly on the branch
 * dataset. The save checks read B2B_LOJAS_HABILITADAS, so MontaLojasB2BHabilitadas has to bring
 * that column up to date from the check list's column first.
 */
#include "catalogue/product_ecommerce.h"

#include "catalogue/product_branches.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <QSqlQuery>

namespace tarvo::catalogue {

namespace {

// Works on the text of the value, so a number 0 counts as filled. UNID_ECOMM relies on this, since
// 0 is its first valid unit and not a missing one.
bool preenchido(const QVariant &valor)
{
    return !valor.isNull() && !valor.toString().trimmed().isEmpty();
}

bool editando(const db::Dataset &ds)
{
    return ds.State() == db::DatasetState::Edit || ds.State() == db::DatasetState::Insert;
}

// Null becomes 0, and so does a value that cannot be converted, as toInt gives 0 for it.
int inteiro(const QVariant &valor)
{
    return valor.isNull() ? 0 : valor.toInt();
}

} // namespace

// ---------------------------------------------------------------- the store list

QList<int> lojasDaLista(const QString &lista)
{
    // For example "1, 11,x,0,1" gives 1 and 11: the spaces are trimmed, "x" fails the conversion,
    // 0 is not above 0 and the second 1 is already there. An empty text splits into one empty
    // part, which also fails, so the result is empty.
    QList<int> ids;
    for (const QString &parte : lista.trimmed().split(QLatin1Char(','))) {
        bool numero = false;
        const int id = parte.trimmed().toInt(&numero);
        if (numero && id > 0 && !ids.contains(id))
            ids.append(id);
    }
    return ids;
}

QString listaDeLojas(const QList<int> &ids)
{
    QStringList partes;
    for (int id : ids)
        partes.append(QString::number(id));
    return partes.join(QLatin1Char(','));
}

void MontaLojasB2BHabilitadas(db::Dataset &filiais, bool produtoEditando)
{
    // Both conditions are needed: the product must be in edit and the branch row itself in edit or
    // insert. Otherwise the stored list is left as it is.
    if (!produtoEditando || !editando(filiais))
        return;
    const QString escolhidas =
        filiais.FieldByName(QStringLiteral("B2B_LOJAS_HABILITADAS_COMBO")).AsString();
    // Going through the id list and back cleans the text, so "11, 1,11" is stored as "11,1". With
    // nothing chosen the column becomes an empty text, which the save checks read as no B2B
    // stores.
    filiais.FieldByName(QStringLiteral("B2B_LOJAS_HABILITADAS"))
        .SetValue(listaDeLojas(lojasDaLista(escolhidas)));
}

// Acts on the current row only and, unlike MontaLojasB2BHabilitadas, does not look at the edit
// state. Clearing the check list's column too matters, because the next post would otherwise
// rebuild the stored list from it.
void LimpaDadosECommerceFilial(db::Dataset &filiais)
{
    filiais.FieldByName(QStringLiteral("UNID_ECOMM")).SetValue(0);
    filiais.FieldByName(QStringLiteral("B2B_LOJAS_HABILITADAS")).SetValue(QString());
    filiais.FieldByName(QStringLiteral("B2B_LOJAS_HABILITADAS_COMBO")).SetValue(QString());
}

// The position in this list is the value stored in UNID_ECOMM. ValidaUnidadeECommerce tests 1 and
// 2 as literals and uses the value as an index here, so reordering the texts would change the
// meaning of stored rows.
QStringList unidadesECommerce()
{
    return {QStringLiteral("Unidade de Venda Padrão"), QStringLiteral("Fator de Conversão"),
            QStringLiteral("Padrão de Encaixotamento")};
}

// ---------------------------------------------------------------- loads

void ECommerceProduto::CarregaLojasB2B(db::Database &db, int empresa)
{
    // Emptied first so that a second load, perhaps for another company, replaces the stores
    // instead of adding to them.
    cdsLojasB2B.clear();
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_EMP, COD_DIV, ID_LOJA, NOME_LOJA"
                                         " FROM B2B_PRESTASHOP_PARAMETROS WHERE COD_EMP = ?"
                                         " ORDER BY COD_DIV, ID_LOJA"),
                          {empresa});
    while (q.next())
        cdsLojasB2B.append(
            {inteiro(q.value(0)), inteiro(q.value(1)), inteiro(q.value(2)), q.value(3).toString()});
}

// Each level is keyed by its full path of ids, so section 2 of department 1 and section 2 of
// department 3 are separate entries. The company is not part of the key, so the maps hold one
// company at a time and are cleared before loading.
void ECommerceProduto::CarregaClassificacaoMercadologica(db::Database &db, int empresa)
{
    departamentos_.clear();
    secoes_.clear();
    locais_.clear();
    subCategorias_.clear();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ID_DEPTO, DESCRICAO FROM CC_DEPTOS WHERE COD_EMP = ?"), {empresa});
    while (q.next())
        departamentos_.insert(inteiro(q.value(0)), q.value(1).toString());
    q = db.exec(
        QStringLiteral("SELECT ID_DEPTO, ID_SECAO, DESCRICAO FROM CC_SECAO WHERE COD_EMP = ?"),
        {empresa});
    while (q.next())
        secoes_.insert({inteiro(q.value(0)), inteiro(q.value(1))}, q.value(2).toString());
    q = db.exec(QStringLiteral("SELECT ID_DEPTO, ID_SECAO, ID_LOCAL, DESCRICAO FROM CC_LOCAL"
                               " WHERE COD_EMP = ?"),
                {empresa});
    while (q.next())
        locais_.insert({inteiro(q.value(0)), inteiro(q.value(1)), inteiro(q.value(2))},
                       q.value(3).toString());
    q = db.exec(QStringLiteral("SELECT ID_DEPTO, ID_SECAO, ID_LOCAL, ID_SUBCATEGORIA, DESCRICAO"
                               " FROM CC_SUBCATEGORIA WHERE COD_EMP = ?"),
                {empresa});
    while (q.next())
        subCategorias_.insert(
            {inteiro(q.value(0)), inteiro(q.value(1)), inteiro(q.value(2)), inteiro(q.value(3))},
            q.value(4).toString());
}

// Keeps the order of cdsLojasB2B, which the load sorted by branch and then store id, so the result
// needs no sorting. A branch without stores gives an empty list.
QList<LojaB2B> ECommerceProduto::lojasDaFilial(int empresa, int filial) const
{
    QList<LojaB2B> lojas;
    for (const LojaB2B &loja : cdsLojasB2B) {
        if (loja.empresa == empresa && loja.filial == filial)
            lojas.append(loja);
    }
    return lojas;
}

// Walks down the levels and stops at the first one that is not set, because a deeper id can only
// be looked up with all its parents. With department 3, section 2 and no location, the result has
// two texts, even if a sub-category is set.
QStringList ECommerceProduto::arvoreClassificacao(const db::Dataset &filiais) const
{
    QStringList ramos;
    if (!filiais.Active() || filiais.IsEmpty())
        return ramos;
    const auto id = [&](const char *nome) {
        return filiais.FieldByName(QString::fromUtf8(nome)).Value();
    };
    const QVariant depto = id("ID_DEPTO");
    if (!preenchido(depto))
        return ramos;
    const int d = depto.toInt();
    // An id without a loaded description adds an empty text, so the depth of the branch still
    // matches the ids of the row.
    ramos.append(departamentos_.value(d));
    const QVariant secao = id("ID_SECAO");
    if (!preenchido(secao))
        return ramos;
    const int s = secao.toInt();
    ramos.append(secoes_.value({d, s}));
    const QVariant local = id("ID_LOCAL");
    if (!preenchido(local))
        return ramos;
    const int l = local.toInt();
    ramos.append(locais_.value({d, s, l}));
    const QVariant sub = id("ID_SUBCATEGORIA");
    if (preenchido(sub))
        ramos.append(subCategorias_.value({d, s, l, sub.toInt()}));
    return ramos;
}

bool ECommerceProduto::semClassificacao(const db::Dataset &filiais)
{
    // A closed or empty dataset gives false, so the warning does not appear for a product that has
    // no branch rows.
    return filiais.Active() && !filiais.IsEmpty() &&
           !preenchido(filiais.FieldByName(QStringLiteral("ID_DEPTO")).Value());
}

QString ECommerceProduto::textoAvisoClassificacao()
{
    return QStringLiteral("Produto sem Classificação Mercadológica.\n\n"
                          "Na aba Estoque preencha os campos abaixo conforme necessário:\n\n"
                          " - Departamento;\n - Seção;\n - Categoria/Local;\n - Sub-Categoria.");
}

// ---------------------------------------------------------------- deleting a branch row

QString msgIntegradoB2B()
{
    return QStringLiteral("Existe(m) dado(s) integrado(s) desta Filial/Loja e Produto com o B2B!"
                          "\rOperação cancelada.");
}

QString perguntaExclusaoFilial(bool avisaAbaEstoque)
{
    const QString pergunta = QStringLiteral("Confirma a exclusão da Filial?");
    if (!avisaAbaEstoque)
        return pergunta;
    return QStringLiteral("Ao excluir a Filial você também vai excluir as configurações da aba "
                          "\"Estoques\".\n\n") +
           pergunta;
}

// False means that the integration or the user stopped the deletion; a row still in edit or insert
// counts as nothing to do and gives true. Callers therefore cannot take true as proof that a row
// was removed.
bool ExcluiFilial(FiliaisProduto &filiais, bool avisaAbaEstoque)
{
    db::Dataset &rows = filiais.adodtsProdFilial;
    if (!filiais.produtoEditando() || !rows.Active() || rows.State() != db::DatasetState::Browse ||
        rows.IsEmpty())
        return true;
    const ContextoFiliaisProduto &ctx = filiais.contexto();
    // Only a record with a store product id blocks the deletion; one whose ID_PRODUTO is null does
    // not. The callbacks of the context may be unset, and 0 is then used in their place.
    const QVariant integrado = filiais.database().scalar(
        QStringLiteral("SELECT 1 FROM B2B_PRESTASHOP_INTEGRACAO_PRODUTOS"
                       " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_PROD = ?"
                       " AND ID_PRODUTO IS NOT NULL"),
        {ctx.empresa ? ctx.empresa() : 0, rows.FieldByName(QStringLiteral("COD_FIL")).AsInteger(),
         ctx.produto ? ctx.produto() : 0});
    if (!integrado.isNull()) {
        MensagemSistema(msgIntegradoB2B(), QStringLiteral("I"));
        return false;
    }
    if (!ConfirmacaoSistema(perguntaExclusaoFilial(avisaAbaEstoque), QStringLiteral("N")))
        return false;
    rows.Delete();
    return true;
}

// ---------------------------------------------------------------- checks of the save

bool ValidaDadosECommerce(db::Dataset &filiais)
{
    if (!filiais.Active())
        return true;
    const db::Field &hab = filiais.FieldByName(QStringLiteral("HAB_ECOMM"));
    const db::Field &lojas = filiais.FieldByName(QStringLiteral("B2B_LOJAS_HABILITADAS"));
    const db::Field &depto = filiais.FieldByName(QStringLiteral("ID_DEPTO"));
    const db::Field &unid = filiais.FieldByName(QStringLiteral("UNID_ECOMM"));
    // Reads the rows by index, so the current record does not move while they are checked.
    for (int row = 0; row < filiais.viewRowCount(); ++row) {
        const bool b2c = filiais.valueAt(row, hab).toString() == QLatin1String("S");
        // Either channel is enough to require the data: a row with HAB_ECOMM "N" and stores "1,11"
        // is checked, while one with neither is skipped.
        if (!b2c && !preenchido(filiais.valueAt(row, lojas)))
            continue;
        QString mensagem;
        // One message at a time: a missing department hides a missing unit, and the first failing
        // row ends the check, so later rows are seen only on the next save.
        if (!preenchido(filiais.valueAt(row, depto)))
            mensagem = QStringLiteral("Informar Departamento para E-Commerce !");
        else if (!preenchido(filiais.valueAt(row, unid)))
            mensagem = QStringLiteral("Informar Unid. Venda E-Commerce !");
        if (!mensagem.isEmpty()) {
            MensagemSistema(mensagem, QStringLiteral("I"));
            return false;
        }
    }
    return true;
}

// Considers only rows with B2B stores; the B2C flag plays no part here. The factor and the boxing
// quantity belong to the product, so the same two numbers are tested against every such row.
UnidadeECommerceFaltando ValidaUnidadeECommerce(db::Dataset &filiais, double fator,
                                                double quantidadeEncaixotamento)
{
    if (!filiais.Active())
        return UnidadeECommerceFaltando::Nenhuma;
    const db::Field &lojas = filiais.FieldByName(QStringLiteral("B2B_LOJAS_HABILITADAS"));
    const db::Field &unid = filiais.FieldByName(QStringLiteral("UNID_ECOMM"));
    for (int row = 0; row < filiais.viewRowCount(); ++row) {
        if (!preenchido(filiais.valueAt(row, lojas)))
            continue;
        // A unit that is not set reads as 0, the standard sales unit, which needs no quantity and
        // passes. Reporting a missing unit is left to ValidaDadosECommerce.
        const int unidade = inteiro(filiais.valueAt(row, unid));
        UnidadeECommerceFaltando falta = UnidadeECommerceFaltando::Nenhuma;
        // With unit 1 and a factor of 0 the result is FatorConversao; with unit 2 and a boxing
        // quantity of 12 nothing is missing. The negated comparison also catches a value that is
        // not a number.
        if (unidade == 1 && !(fator > 0))
            falta = UnidadeECommerceFaltando::FatorConversao;
        else if (unidade == 2 && !(quantidadeEncaixotamento > 0))
            falta = UnidadeECommerceFaltando::PadraoEncaixotamento;
        if (falta == UnidadeECommerceFaltando::Nenhuma)
            continue;
        // A value is missing only for unit 1 or 2, so the index into the list of unit names is
        // always within range here.
        MensagemSistema(QStringLiteral("Unidade de Medida E-Commerce ") +
                            unidadesECommerce().at(unidade) +
                            QStringLiteral("\rnão preenchida para armazenamento do produto!"
                                           "\rOperação cancelada."),
                        QStringLiteral("I"));
        return falta;
    }
    return UnidadeECommerceFaltando::Nenhuma;
}

} // namespace tarvo::catalogue
