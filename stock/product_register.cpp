/*
 * Checks, saves and deletes a product together with its fiscal rows and price-list items. The
 * record travels as a map of column names to values; the table definition decides which of them
 * are written and how they are converted. ValidarCamposObrigatorios works on the data alone and
 * GravarProduto does not call it, so validation has to come before the save. GravarProduto then
 * writes the product and its dependent rows in one transaction and hands back the record as saved.
 */
#include "stock/product_register.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/fixed_width.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "stock/product_helpers.h"
#include "stock/product_price_formation.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <cmath>

namespace tarvo::stock {

namespace {

// The messages hold accented letters, so the source literals are decoded explicitly as UTF-8.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Blank text counts as empty, but the number 0 does not. The mandatory-field checks depend on this
// difference.
bool vazio(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// Text that is not a number converts to 0, so it is refused along with a real zero.
bool nuloOuZero(const QVariant &value)
{
    return vazio(value) || value.toDouble() == 0;
}

QString textoDoValor(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Fields of the window that are never columns of the product.
bool campoNaoGravado(const QString &column)
{
    return column == u"SETOR_ABREV" || column == u"D_TIPO" || column == u"D_MARCA";
}

// The company's stock totals, moved only by stock movements: an update never writes back what
// the window loaded over the movements made while the product was open.
bool totalDeEstoque(const QString &column)
{
    return column == u"ESTOQUE" || column == u"EST_FISCAL";
}

// The value as the product table takes it: dates as days, decimals rounded.
QVariant valorParaGravar(const db::ColumnDef &column, const QVariant &value, int casas)
{
    // Null passes through untouched; the conversions below would turn it into 0 or an empty text.
    if (value.isNull())
        return value;
    switch (column.kind) {
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp: {
        // Any time of day is dropped, for Timestamp columns as well, and a value that gives no
        // valid date becomes null.
        const QDate day = db::toDate(value);
        return day.isValid() ? QVariant(day) : QVariant();
    }
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float:
        // The number of decimals comes from the stock parameter, not from the scale of the column:
        // with casas = 2, 10.456 is stored as 10.46. A Numeric column with scale 0 is written as a
        // whole number instead.
        if (column.scale > 0 || column.kind == db::ColumnKind::Float)
            return ArredondaValor(value.toDouble(), casas);
        return value.toLongLong();
    case db::ColumnKind::Integer:
        return value.toLongLong();
    default:
        return value.toString();
    }
}

bool valoresDiferentes(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal, but null against 0 is a difference.
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull();
    // Rounding to four decimals keeps floating-point noise from counting as a change: 10.00001
    // equals 10, while 10.001 does not.
    return ArredondaValor(a.toDouble(), 4) != ArredondaValor(b.toDouble(), 4);
}

// The name must belong to the schema: the pointer is dereferenced, and the assertion is active in
// debug builds only.
const db::TableDef &tabela(const QString &name)
{
    const db::TableDef *table = db::findTable(name);
    Q_ASSERT(table);
    return *table;
}

// Puts a new product in the company's price lists that have HAB_INC_AUTPROD set to 'S'. It runs
// inside the transaction of GravarProduto, after the product row is inserted.
void insereItensListaPreco(db::Database &db, const QVariantMap &produto, int empresa, int codigo)
{
    const double vrVenda = produto.value(QStringLiteral("VR_VENDA")).toDouble();
    // The item takes over the product's flag, reduced to two values: anything but exactly "S"
    // becomes "N".
    const QString ativo = produto.value(QStringLiteral("INC_ICM")).toString() == u"S"
                              ? QStringLiteral("S")
                              : QStringLiteral("N");
    QSqlQuery listas = db.exec(
        QStringLiteral("SELECT COD_LSTPRC, PERCREAJUSTEPADRAO, PERCDESCONTOMAXIMO, PERCCOMISSAO"
                       " FROM VD_LISTAPRECO WHERE COD_EMP = ? AND HAB_INC_AUTPROD = ?"),
        {empresa, QStringLiteral("S")});
    struct Lista {
        QString codigo;
        double reajuste;
        QVariant descontoMaximo;
        double comissao;
    };
    // The lists are read to the end before the first insert, so reading and writing do not
    // alternate on the connection.
    QList<Lista> todas;
    while (listas.next())
        todas.append({listas.value(0).toString(), listas.value(1).toDouble(), listas.value(2),
                      listas.value(3).toDouble()});
    for (const Lista &lista : todas) {
        // The adjustment is a percentage on the product's sale price: 100.00 with 10 gives 110.00,
        // and with -5 it gives 95.00.
        const double vendaLista = ArredondaValor(vrVenda * (1 + lista.reajuste / 100), 2);
        const double descontoMaximo = lista.descontoMaximo.toDouble();
        // The minimum is worked out from the price in this list, not from the product's own price.
        // A null or zero maximum discount gives a minimum of 0.
        const double minimo =
            descontoMaximo != 0 ? valorMinimoPorDesconto(vendaLista, descontoMaximo) : 0.0;
        db.exec(QStringLiteral(
                    "INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA,"
                    " VR_CUSTO_ATUAL, PERC_LUCRO, ATIVO, OBS, DESTAQUE, DESCONTO_MAXIMO,"
                    " PER_COMISSAO, VLR_MIN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {empresa, lista.codigo, codigo, vendaLista, ArredondaValor(vrVenda, 2),
                 ArredondaValor(lista.reajuste, 2), ativo, produto.value(QStringLiteral("OBS")),
                 QStringLiteral("N"), ArredondaValor(descontoMaximo, 2),
                 ArredondaValor(lista.comissao, 2), minimo});
    }
}

// Replaces the product's whole set of fiscal rows. Rows missing from the list are gone afterwards,
// and an empty list leaves the product with none, so the caller must pass the complete set. The
// delete relies on the caller's transaction to be undone if an insert fails.
void gravaLinhasFiscais(db::Database &db, const QList<QVariantMap> &linhas, int empresa, int codigo)
{
    db.exec(QStringLiteral("DELETE FROM CE_PRODUTOS_TRIB WHERE COD_EMP = ? AND COD_PROD = ?"),
            {empresa, codigo});
    const db::TableDef &table = tabela(QStringLiteral("CE_PRODUTOS_TRIB"));
    for (const QVariantMap &linha : linhas) {
        QStringList names{QStringLiteral("COD_EMP"), QStringLiteral("COD_PROD")};
        QVariantList values{empresa, codigo};
        for (const db::ColumnDef &column : table.columns) {
            // The keys come from the arguments, so rows typed for a new product get the code it
            // has just received, whatever the row itself holds.
            if (column.name == u"COD_EMP" || column.name == u"COD_PROD")
                continue;
            const QVariant value = linha.value(column.name);
            // A blank value is left out of the INSERT, so the column takes its database default.
            if (vazio(value))
                continue;
            names.append(column.name);
            values.append(column.kind == db::ColumnKind::Text ? QVariant(value.toString().trimmed())
                                                              : value);
        }
        // One mark per column name, keeping names, marks and values the same length. The names
        // come from the table definition, so unknown keys in a row never reach the SQL.
        const QStringList marks(names.size(), QStringLiteral("?"));
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS_TRIB (%1) VALUES (%2)")
                    .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
    }
}

} // namespace

ParametrosCadastroProduto lerParametrosCadastroProduto(db::Database &db)
{
    ParametrosCadastroProduto p;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT HAB_DIG_COD_PROD, HAB_DIG_DESCR_PRODUTO, OBRIGATORIO_SETOR_ESTOQ, HAB_EMPENHO,"
        " QTD_CASAS_DECIM_CUST_REPOS, TIPO_CALC_VR_VENDA FROM CE_PARAMETRO"));
    // Without a parameter row the defaults of the structure stand. The flags need exactly "S";
    // anything else, null included, means off.
    if (q.next()) {
        p.digitaCodigo = q.value(0).toString() == u"S";
        p.digitaDescricao = q.value(1).toString() == u"S";
        p.setorObrigatorio = q.value(2).toString() == u"S";
        p.empenho = q.value(3).toString() == u"S";
        // A null must not become 0 decimals, which would round prices to whole numbers, so the
        // default is kept.
        if (!q.value(4).isNull())
            p.casasDecimais = q.value(4).toInt();
        p.tipoCalculo = q.value(5).toInt();
    }
    return p;
}

// This name and the two below travel in the page of a FalhaValidacao, so changing a text here
// changes what the receiver of a failure has to recognise.
QString paginaDadosCadastrais()
{
    return QStringLiteral("Dados Cadastrais");
}
QString paginaComercial()
{
    return QStringLiteral("Comercial");
}
QString paginaFiscal()
{
    return QStringLiteral("Fiscal");
}

// Prepares validation from a record alone, with no window edits: the texts are derived from the
// values. A stored 0 gives the text "0", not a blank, so the exemption for a blank edit does not
// arise from it. The two members about fiscal rows keep their defaults and are left to the caller.
DadosValidacao dadosValidacaoDoRegistro(const QVariantMap &produto, bool setorObrigatorio)
{
    DadosValidacao d;
    d.produto = produto;
    d.setorObrigatorio = setorObrigatorio;
    d.textoFator = textoDoValor(produto.value(QStringLiteral("FATOR")));
    d.textoUnidFator = textoDoValor(produto.value(QStringLiteral("FATORUN")));
    d.textoPeQtd = textoDoValor(produto.value(QStringLiteral("PE_QTD")));
    d.textoPeUnid = textoDoValor(produto.value(QStringLiteral("PE_UNID")));
    return d;
}

// Stops at the first failure, so the order of the checks is the order in which the user meets the
// messages. An empty result means that the record passed.
std::optional<FalhaValidacao> ValidarCamposObrigatorios(const DadosValidacao &d)
{
    // A column missing from the map comes back as an invalid value, which the checks treat like an
    // empty field.
    const auto v = [&d](const char *column) {
        return d.produto.value(QString::fromLatin1(column));
    };
    const QString dados = paginaDadosCadastrais();
    const QString comercial = paginaComercial();
    const QString fiscal = paginaFiscal();
    const auto falha = [](const QString &message, const QString &page, const char *field) {
        return std::optional<FalhaValidacao>(
            FalhaValidacao{message, page, QString::fromLatin1(field)});
    };

    if (vazio(v("GRUPO")))
        return falha(S("Mercadoria deve ser selecionada !"), dados, "GRUPO");
    if (vazio(v("MARCA")))
        return falha(S("Marca deve ser selecionada !"), dados, "MARCA");
    if (vazio(v("UNID")))
        return falha(S("Unidade de Venda deve ser selecionada !"), dados, "UNID");
    if (vazio(v("CLASSE")))
        return falha(S("Classe deve ser selecionada !"), dados, "CLASSE");
    // The stock sector is demanded only when the parameter asks for it.
    if (d.setorObrigatorio && vazio(v("COD_SET")))
        return falha(S("Informe o Setor Estoque"), dados, "COD_SET");
    if (nuloOuZero(v("PESO_LIQ")))
        return falha(S("Peso Líquido deve ser preenchido !"), dados, "PESO_LIQ");
    if (nuloOuZero(v("PESO_BRUTO")))
        return falha(S("Peso Bruto deve ser preenchido !"), dados, "PESO_BRUTO");
    if (nuloOuZero(v("VR_COMPRA")))
        return falha(S("Valor Compra deve ser preenchido !"), comercial, "VR_COMPRA");
    if (nuloOuZero(v("LUCRO")))
        return falha(S("% Lucratividade deve ser preenchido !"), comercial, "LUCRO");
    if (nuloOuZero(v("VR_VENDA")))
        return falha(S("Valor de Venda deve ser preenchido !"), comercial, "VR_VENDA");
    // Checked with vazio, not nuloOuZero: a commission of 0 is accepted if it is stated, and the
    // same goes for ICMS below. Weights, prices and profit must differ from 0.
    if (vazio(v("COMISSAO")))
        return falha(S("% Comissão deve ser preenchido !"), comercial, "COMISSAO");
    if (vazio(v("ICMS")))
        return falha(S("% ICMS deve ser preenchido !"), fiscal, "ICMS");
    if (vazio(v("ORIG_MERC")))
        return falha(S("Origem da Mercadoria deve ser preenchido"), fiscal, "ORIG_MERC");
    if (vazio(v("SITTRIBUT")))
        return falha(S("Tributação do ICMS deve ser preenchido"), fiscal, "SITTRIBUT");
    // Detailed fiscal information needs at least one row already saved or, failing that, a row
    // being edited with UF, CFOP and a rate other than 0. The failure names no field because it
    // concerns the grid as a whole.
    if (v("TIPO_INF_FISC").toString() == u"1" && d.linhasFiscaisGravadas == 0) {
        const QVariantMap &row = d.linhaFiscalEmEdicao;
        if (vazio(row.value(QStringLiteral("UF"))) || vazio(row.value(QStringLiteral("CFOP"))) ||
            nuloOuZero(row.value(QStringLiteral("ALIQ_ICMS"))))
            return falha(S("O tipo de informação fiscal é detalhado.\nE obrigatório informar os "
                           "dados na grade para configurar os dados fiscais do produto"),
                         fiscal, "");
    }

    // A factor of 0 (not NULL) with a blank edit exempts from the conversion unit; a NULL
    // factor does not. The packing standard follows the same rule.
    const QVariant fator = v("FATOR");
    // The unit counts as given if either the record or the edit has it, so a unit typed but not
    // yet in the record is recognised.
    const bool unidFatorDada = !vazio(v("FATORUN")) || !d.textoUnidFator.trimmed().isEmpty();
    if (unidFatorDada &&
        (fator.isNull() || fator.toDouble() == 0 || d.textoFator.trimmed().isEmpty()))
        return falha(S("Quantidade do fator de conversão deve ser preenchida!"), dados, "FATOR");
    // With no unit, factor 0 and a blank edit pass, while a null factor or a factor of 12 fails on
    // FATORUN. With a unit, 12 passes if its edit is filled, and 0 has already failed above on
    // FATOR.
    const bool fatorIsenta =
        !fator.isNull() && fator.toDouble() == 0 && d.textoFator.trimmed().isEmpty();
    if (!fatorIsenta && !unidFatorDada)
        return falha(S("Unidade do fator de conversão deve ser preenchida!"), dados, "FATORUN");

    const QVariant peQtd = v("PE_QTD");
    const bool peUnidDada = !vazio(v("PE_UNID")) || !d.textoPeUnid.trimmed().isEmpty();
    if (peUnidDada && (peQtd.isNull() || peQtd.toDouble() == 0 || d.textoPeQtd.trimmed().isEmpty()))
        return falha(S("Quantidade do padrão de encaixotamento deve ser preenchida ou ser maior "
                       "que zero!"),
                     comercial, "PE_QTD");
    const bool peIsenta =
        !peQtd.isNull() && peQtd.toDouble() == 0 && d.textoPeQtd.trimmed().isEmpty();
    // Stricter than the factor check: unless exempt, both edits must hold text, and a unit present
    // only in the record is not enough. A null quantity with blank edits therefore fails here.
    if (!peIsenta && (d.textoPeQtd.trimmed().isEmpty() || d.textoPeUnid.trimmed().isEmpty()))
        return falha(S("Unidade do padrão de encaixotamento deve ser preenchida!"), comercial,
                     "PE_UNID");
    return std::nullopt;
}

QString ComporDescricao(const QString &grupo, const QString &tipo, const QString &embalagem,
                        const QString &marca)
{
    // The left part is joined with single spaces, and an empty type is skipped together with its
    // space: "PARAFUSO", "" and "10 MM" give "PARAFUSO 10 MM".
    QString text = grupo.trimmed() + u' ';
    if (!tipo.trimmed().isEmpty())
        text += tipo.trimmed() + u' ';
    text += embalagem;
    // The left part is trimmed and then filled with spaces to its set width, which gives the brand
    // its own place in the description. The brand is cut to its maximum length.
    return CompletaEspacos(text.trimmed(), tamanhoParteEsquerdaDescricao, QStringLiteral("D")) +
           marca.left(tamanhoMarcaDescricao);
}

// Searches by code alone, without the company, so a code used by another company counts as taken.
// GravarProduto does not call this, so a typed code has to be checked before the save.
bool ExisteCodigoProduto(db::Database &db, qint64 codigo)
{
    return !db.scalar(QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_PROD = ?"),
                      {codigo})
                .isNull();
}

int ProximoCodigoProduto(db::Database &db)
{
    // The catalogue's product window numbers from the same counter.
    return app::ProximoCodigo(db, QStringLiteral("COD_PROD"), QStringLiteral("CE_PRODUTOS"));
}

QString mensagemCodigoNaoNumerico()
{
    return S("Código do produto deve ser numérico !");
}

// The text that matches arvorePreservada in the result: the save went through, but these three
// fields kept their loaded values.
QString avisoArvoreProdutos()
{
    return S("Atenção: O produto não irá sofrer alterações nos campos: Vr.Compra, Vr. Venda, "
             "Lucro, pois este produto é uma árvore de produtos!");
}

ResultadoGravacao GravarProduto(db::Database &db, const ParametrosCadastroProduto &parametros,
                                const GravacaoProduto &g)
{
    ResultadoGravacao r;
    // The changes below go into a copy; the caller's data stays as it was and the final record is
    // returned in the result.
    QVariantMap produto = g.produto;
    const int empresa = produto.value(QStringLiteral("COD_EMP")).toInt();

    int codigoDigitado = 0;
    // A typed code is parsed before the transaction opens, so a bad one returns without touching
    // the database. Blank text, letters and numbers too large for an int all fail the conversion.
    if (g.novo && parametros.digitaCodigo) {
        bool ok = false;
        codigoDigitado = g.codigoDigitado.trimmed().toInt(&ok);
        if (!ok) {
            r.mensagem = mensagemCodigoNaoNumerico();
            r.campo = QStringLiteral("COD_PROD");
            return r;
        }
    }
    // An active product has no deactivation date.
    if (produto.value(QStringLiteral("INC_ICM")).toString() == u"S")
        produto.insert(QStringLiteral("DT_DESATIVACAO"), QVariant());

    // Covers the new number, the product, the list items and the fiscal rows; an exception before
    // the commit leaves none of them confirmed.
    db::Transaction tx(db);
    const db::TableDef &table = tabela(QStringLiteral("CE_PRODUTOS"));
    int codigo = 0;
    if (g.novo) {
        codigo = parametros.digitaCodigo ? codigoDigitado : ProximoCodigoProduto(db);
        produto.insert(QStringLiteral("COD_PROD"), codigo);
        // CODBARRAS is overwritten with the code whatever the window held, while PROCODBAR gets
        // the code only when it is blank.
        produto.insert(QStringLiteral("CODBARRAS"), QString::number(codigo));
        if (vazio(produto.value(QStringLiteral("PROCODBAR"))))
            produto.insert(QStringLiteral("PROCODBAR"), QString::number(codigo));

        QStringList names;
        QVariantList values;
        for (const db::ColumnDef &column : table.columns) {
            if (campoNaoGravado(column.name))
                continue;
            const QVariant value =
                valorParaGravar(column, produto.value(column.name), parametros.casasDecimais);
            // Nulls are left out so that the database defaults apply to a new row. The update
            // below does the opposite and writes them, since that is how a field is cleared.
            if (value.isNull())
                continue;
            names.append(column.name);
            values.append(value);
        }
        const QStringList marks(names.size(), QStringLiteral("?"));
        db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (%1) VALUES (%2)")
                    .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        // Follows the product insert because the items carry the code just assigned. An update
        // does not add the product to any list.
        insereItensListaPreco(db, produto, empresa, codigo);
    } else {
        codigo = produto.value(QStringLiteral("COD_PROD")).toInt();
        // The purchase price, sale price and profit of a product with a tree may not be changed by
        // hand, so they are compared with the values loaded when the product was opened.
        if (ProdutoPossuiArvore(db, empresa, codigo)) {
            const QStringList guarded{QStringLiteral("VR_COMPRA"), QStringLiteral("VR_VENDA"),
                                      QStringLiteral("LUCRO")};
            bool changed = false;
            for (const QString &name : guarded)
                changed = changed ||
                          valoresDiferentes(produto.value(name), g.valoresCarregados.value(name));
            if (changed) {
                // All three go back to the loaded values even if one alone was changed, which
                // keeps them consistent with each other. With 10.00 loaded and 12.00 typed as
                // VR_VENDA, 10.00 is written; the other fields are saved as typed.
                for (const QString &name : guarded)
                    produto.insert(name, g.valoresCarregados.value(name));
                r.arvorePreservada = true;
            }
        }
        if (vazio(produto.value(QStringLiteral("PROCODBAR"))))
            produto.insert(QStringLiteral("PROCODBAR"), QString::number(codigo));

        QStringList sets;
        QVariantList values;
        // The update follows the map, not the table definition, so columns the window did not
        // supply keep their stored values.
        for (auto it = produto.cbegin(); it != produto.cend(); ++it) {
            const QString name = it.key().toUpper();
            // The two keys identify the row in the WHERE and are never reassigned.
            if (campoNaoGravado(name) || totalDeEstoque(name) || name == u"COD_EMP" ||
                name == u"COD_PROD")
                continue;
            // Names are checked against the table definition, and it is the definition's own name
            // that enters the SQL. A key unknown to the table is skipped without an error.
            const db::ColumnDef *column = table.column(name);
            if (!column)
                continue;
            // A blank is turned into null before conversion; a cleared number would otherwise be
            // stored as 0.
            const QVariant value =
                vazio(it.value()) ? QVariant()
                                  : valorParaGravar(*column, it.value(), parametros.casasDecimais);
            sets.append(column->name + QStringLiteral(" = ?"));
            values.append(value);
        }
        // With nothing to set, the statement would be invalid SQL, so it is skipped.
        if (!sets.isEmpty()) {
            // The keys go last because the marks of the WHERE follow those of the SET list.
            values << empresa << codigo;
            db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET %1 WHERE COD_EMP = ? AND COD_PROD = ?")
                        .arg(sets.join(QStringLiteral(", "))),
                    values);
        }
        // The record given back shows the totals as they stand.
        QSqlQuery totais = db.exec(QStringLiteral("SELECT ESTOQUE, EST_FISCAL FROM CE_PRODUTOS "
                                                  "WHERE COD_EMP = ? AND COD_PROD = ?"),
                                   {empresa, codigo});
        if (totais.next()) {
            produto.insert(QStringLiteral("ESTOQUE"), totais.value(0));
            produto.insert(QStringLiteral("EST_FISCAL"), totais.value(1));
        }
    }
    // Runs for new and existing products alike, and before the commit, so the fiscal rows stand or
    // fall with the product.
    gravaLinhasFiscais(db, g.linhasFiscais, empresa, codigo);
    tx.commit();

    // Set after the commit, so gravado is true only when the data is really stored.
    r.gravado = true;
    r.codigo = codigo;
    r.produto = produto;
    return r;
}

QString mensagemProdutoComMovimentacao()
{
    return S("Este produto possui movimentações de estoque e não pode ser excluído.");
}

// An empty text means that the product was deleted; otherwise the text is the reason for the
// refusal.
QString ExcluirProduto(db::Database &db, int empresa, int produto)
{
    db::Transaction tx(db);
    const qint64 movimentos = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"
                                                       " WHERE COD_EMP = ? AND COD_PROD = ?"),
                                        {empresa, produto})
                                  .toLongLong();
    // A product with stock movements is kept, as its history refers to it. Returning here leaves
    // the transaction uncommitted, with nothing written.
    if (movimentos > 0)
        return mensagemProdutoComMovimentacao();
    // The product row goes last, after the rows that refer to it, so no dependent row is without
    // its product at any step. A new table keyed by product belongs before CE_PRODUTOS in this
    // list.
    for (const char *table : {"CE_PRODUTOS_TRIB", "VD_LISTAPRECO_ITEM", "CE_PRODUTOS_FILIAL",
                              "CE_ESTOQUEFILIAL", "CE_PRODUTOS"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE COD_EMP = ? AND COD_PROD = ?")
                    .arg(QString::fromLatin1(table)),
                {empresa, produto});
    tx.commit();
    return QString();
}

} // namespace tarvo::stock
