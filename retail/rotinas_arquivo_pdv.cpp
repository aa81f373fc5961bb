/*
 * Reads from the database the sets of data meant for one sales register: products, quantity
 * prices, kits, sellers, payment forms, users and parameters. Most are a single statement run
 * through `le`, which attaches the declared column types. Products take another path: the
 * register's list prices and branch stock are loaded into hashes first, then the product rows are
 * streamed, completed by LeitorProdutos and handed one at a time to the caller's sink. A single
 * row buffer serves the whole stream, so a sink must copy what it wants to keep.
 */
#include "retail/rotinas_arquivo_pdv.h"

#include "framework/db/copied_rows.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <string>

namespace tarvo::retail {

using namespace Qt::StringLiterals;
using db::decimalColumn;
using db::DeclaredRowSet;
using db::fixedText;
using db::integerColumn;
using db::varText;

namespace {

// The declared columns of each caller below repeat the names and order of its SELECT; a change to
// one side has to be made on the other.
DeclaredRowSet le(db::Database &db, const QString &sql, const QVariantList &params,
                  std::initializer_list<db::DeclaredColumn> colunas)
{
    QSqlQuery q = db.exec(sql, params);
    return DeclaredRowSet::fromQuery(q, colunas);
}

} // namespace

// Gathers the streamed version's rows in memory, for callers that want the whole set at once.
DeclaredRowSet PRC_GERA_PRODUTOS_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA,
                                     int PTIPO_PESQ)
{
    QList<QVariantList> linhas;
    // Each field is turned into a value of its own, because the row passed in is overwritten by
    // the next product.
    const auto guarda = [&linhas](const DeclaredRowSet &, const LinhaPdv &linha) {
        QVariantList valores;
        valores.reserve(linha.size());
        for (const CampoPdv &campo : linha)
            valores.append(campo.comoValor());
        linhas.append(std::move(valores));
    };
    DeclaredRowSet set = PRC_GERA_PRODUTOS_PDV(db, PCOD_EMP, PCOD_CAIXA, PTIPO_PESQ, guarda);
    // The streamed call returns the columns without rows, so the gathered ones are put in here.
    // For an unknown register the list is empty.
    set.rows = std::move(linhas);
    return set;
}

namespace {

// Values by product code from one statement of (COD_PROD, value) rows, read as the product
// rows are.
QHash<int, QVariant> porProduto(db::Database &db, const QString &sql, const QVariantList &params)
{
    // A code that comes twice keeps its last row. A null value is still stored under its code, and
    // the product read relies on that: being in the price hash means being listed, even without a
    // price.
    QHash<int, QVariant> valores;
    QSqlQuery q = db.exec(sql, params);
    db::forEachRowView(q, [&valores](const db::RowView &linha) {
        valores.insert(linha.toInt(0), linha.value(1));
    });
    return valores;
}

// As SQL's TRIM: the spaces at both ends.
QByteArrayView semEspacos(QByteArrayView texto)
{
    // Returns a view into the caller's bytes, without a copy, so it is valid only as long as they
    // are. A text of spaces alone comes out empty, which is how the reader recognises a blank
    // column. Tabs and other white space are kept.
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio] == ' ')
        ++inicio;
    while (fim > inicio && texto[fim - 1] == ' ')
        --fim;
    return texto.sliced(inicio, fim - inicio);
}

// The product's columns as the statement reads them, plain: the bar code in place of a blank
// one, the short description in place of a blank one and the defaults of the missing values
// are put in here rather than computed by the engine for every row.
enum ColunaLida {
    // These are positions in the product SELECT and must follow its column order exactly. They are
    // not the positions of the output row, which has eleven fields in an order of its own.
    lCodProd,
    lProcodbar,
    lDescricao,
    lUnid,
    lIcms,
    lVrVenda,
    lVrCompra,
    lAbrev,
    lClassfiscal,
    lOrigMerc
};

// One product's row into `linha`, its room kept from row to row. A text the column repeats
// from the row before (a unit, a fiscal class) stays as it was: no text made for it again.
class LeitorProdutos {
public:
    // Works directly on the caller's row, which must outlive the reader. The eleven fields match
    // the eleven columns declared in PRC_GERA_PRODUTOS_PDV.
    explicit LeitorProdutos(LinhaPdv &linha) : linha_(linha) { linha_.resize(11); }

    // Sets all eleven fields on every call, so nothing of the previous product remains. The list
    // price and the stock are put in afterwards by the caller and would be lost if this ran after
    // them.
    void le(const db::RowView &r, int codigo)
    {
        linha_[0].poeInteiro(codigo);
        // Product 123 with a blank bar code goes out with "123" as its bar code.
        const QByteArrayView barras = semEspacos(r.utf8(lProcodbar));
        if (barras.isEmpty())
            feito(1, QString::number(codigo));
        else
            texto(1, barras);
        textoOuNulo(2, r, lDescricao);
        textoOuNulo(3, r, lUnid);
        numero(4, r, lIcms);
        numero(5, r, lVrVenda);
        numero(6, r, lVrCompra);
        // The fallback copies field 2, so the description must already have been read for this
        // row. When that is null as well, the short description is null.
        const QByteArrayView abreviada = semEspacos(r.utf8(lAbrev));
        if (!abreviada.isEmpty())
            texto(7, abreviada);
        else if (linha_[2].tipo == CampoPdv::Texto)
            feito(7, linha_[2].texto);
        else
            linha_[7].poeNulo();
        textoOuNulo(8, r, lClassfiscal);
        if (r.isNull(lOrigMerc))
            texto(9, "0");
        else
            texto(9, r.utf8(lOrigMerc));
        // The stock starts at 0 and stays so unless the caller finds a usable one.
        linha_[10].poeNumero(0);
    }

private:
    // A text not read from the column: the next row's text is made again.
    void feito(int c, const QString &texto)
    {
        // Without this, a later row could match bytes that are no longer shown: after bar codes
        // "789" and blank (made "42"), a third row with "789" would look unchanged and keep "42".
        // The two fields that use this pass only non-empty texts to `texto`, so the cleared memory
        // cannot match by chance.
        anteriores_[c].clear();
        linha_[c].poeTexto(texto);
    }
    void texto(int c, QByteArrayView bytes)
    {
        std::string &anterior = anteriores_[c];
        CampoPdv &campo = linha_[c];
        // The field's type is tested as well as the bytes, because textoOuNulo can make the field
        // null and leave the remembered bytes as they were. In the sequence KG, null, KG the third
        // row equals the remembered bytes but still needs its text set.
        if (campo.tipo == CampoPdv::Texto && anterior.size() == size_t(bytes.size()) &&
            std::equal(bytes.begin(), bytes.end(), anterior.begin()))
            return;
        anterior.assign(bytes.data(), size_t(bytes.size()));
        campo.poeTexto(QString::fromUtf8(bytes));
    }
    void textoOuNulo(int c, const db::RowView &r, int coluna)
    {
        if (r.isNull(coluna))
            linha_[c].poeNulo();
        else
            texto(c, r.utf8(coluna));
    }
    // A missing value as 0.
    void numero(int c, const db::RowView &r, int coluna)
    {
        linha_[c].poeNumero(r.isNull(coluna) ? 0.0 : r.toDouble(coluna));
    }

    LinhaPdv &linha_;
    // The UTF-8 bytes last converted for each output field, indexed as the row is.
    std::string anteriores_[11];
};

} // namespace

// Calls `cada` once per product sent, in product code order, and returns only the columns. The set
// passed to the sink has no rows either.
DeclaredRowSet PRC_GERA_PRODUTOS_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA,
                                     int /*PTIPO_PESQ*/, const LinhaProdutoPdvSink &cada)
{
    // The order here fixes the field numbers used by LeitorProdutos and by cProven and cEstoque
    // below.
    const std::initializer_list<db::DeclaredColumn> colunas{
        integerColumn("PROCODINT"),   varText("PROCOD", 25),
        varText("PRODES", 60),        varText("PROUND", 5),
        decimalColumn("PROALI", 12, 2), decimalColumn("PROVEN", 15, 4),
        decimalColumn("PROVRCUSTO", 9, 4), varText("DESCR_IMP", 60),
        varText("PRONCM", 15),        fixedText("PROORIGEM_MERC", 1),
        decimalColumn("ESTOQUE", 15, 3)};
    DeclaredRowSet set;
    set.declared = QList<db::DeclaredColumn>(colunas);
    for (const db::DeclaredColumn &d : colunas)
        set.columns << d.name.toUpper();
    // The register's list prices and its branch's stock are read apart, each once by its keys,
    // and put in by product code: a look-up into each for every product cost more than the
    // product rows themselves.
    QSqlQuery c = db.exec(u"SELECT CASE WHEN COALESCE(PROD_LST_PRC, 'S') = 'N' OR "
                          "COALESCE(TRIM(COD_LSTPRC), '') = '' THEN 'S' ELSE 'N' END, COD_LSTPRC, "
                          "COD_DIV FROM PV_CAIXAS WHERE COD_EMP = ? AND COD_CAIXA = ?"_s,
                          {PCOD_EMP, PCOD_CAIXA});
    // An unknown register gives the columns and no call to the sink.
    if (!c.next())
        return set;
    // Every product, or only the listed ones.
    const bool todos = c.value(0).toString() == u"S"_s;
    // The list is used even when every product is sent: with PROD_LST_PRC = 'N' and a list code
    // present, listed products take the list's price and the others keep their own.
    const QVariant lista = c.value(1);
    const QVariant filial = c.value(2);
    // The three values are already copied out, so the statement is released before the next ones
    // run.
    c.finish();
    // Inactive list items are left out here, so their products count as not listed: dropped when
    // only listed products go, sent at their own price otherwise.
    const QHash<int, QVariant> precos =
        lista.isNull() ? QHash<int, QVariant>()
                       : porProduto(db,
                                    u"SELECT COD_PROD, VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE "
                                    "COD_EMP = ? AND COD_LSTPRC = ? AND ATIVO = 'S'"_s,
                                    {PCOD_EMP, lista});
    // A register without a branch gets no stock figures, and its products go out with 0.
    const QHash<int, QVariant> estoques =
        filial.isNull() ? QHash<int, QVariant>()
                        : porProduto(db,
                                     u"SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE "
                                     "COD_EMP = ? AND COD_FIL = ?"_s,
                                     {PCOD_EMP, filial});
    // On PostgreSQL the rows come in the key's order from the primary key, so the first line
    // is written at once: a sort of every product holds the stream back until it ends. Only
    // in a transaction of its own, so the setting ends with the read.
    std::optional<db::Transaction> naOrdemDaChave;
    // Inside a caller's transaction the setting would also affect the statements that follow, so
    // it is not made there. The ORDER BY gives the same order either way; only the wait for the
    // first row changes.
    if (db.dialect().engine() == db::Engine::Postgres && !db.inTransaction()) {
        naOrdemDaChave.emplace(db);
        db.exec(u"SET LOCAL enable_sort = off"_s);
    }
    // Positions of PROVEN and ESTOQUE in the declared columns.
    enum { cProven = 5, cEstoque = 10 };
    LinhaPdv linha;
    LeitorProdutos leitor(linha);
    // Streamed: each line is made while the server still sends the rows after it.
    db::forEachCopiedRow(
        db,
        u"SELECT P.COD_PROD, P.PROCODBAR, P.DESCRICAO, P.UNID, P.ICMS, P.VR_VENDA, P.VR_COMPRA, "
        "P.ABREV, P.CLASSFISCAL, P.ORIG_MERC FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND "
        "P.INC_ICM = 'S' ORDER BY P.COD_PROD"_s,
        {PCOD_EMP}, [&](const db::RowView &r) {
            // The look-up comes before the row is read, so a product that is not sent costs no
            // text conversion.
            const int codigo = r.toInt(lCodProd);
            const auto preco = precos.constFind(codigo);
            if (preco == precos.cend() && !todos)
                return;
            // Has to precede the two replacements below, since it writes the product's own price
            // and a stock of 0 into the same fields.
            leitor.le(r, codigo);
            // A product priced 15.90 and listed at 14.50 goes out at 14.50; listed with a null
            // price, it keeps 15.90.
            if (preco != precos.cend() && !preco->isNull())
                linha[cProven].poeNumero(preco->toDouble());
            // A negative stock is sent as none.
            const auto estoque = estoques.constFind(codigo);
            // A product with no stock row, or with a null stock, keeps the 0 set by the reader.
            if (estoque != estoques.cend() && !estoque->isNull() && estoque->toDouble() >= 0)
                linha[cEstoque].poeNumero(estoque->toDouble());
            cada(set, linha);
        });
    // Only after the last row, because the stream is read inside this transaction.
    if (naOrdemDaChave)
        naOrdemDaChave->commit();
    return set;
}

// Gives one row per quantity range of the register's price list, the ranges of a product in
// ascending order. A register without a list, or whose INTEGRA_PROM_QTD is not 'S', gets none, as
// do ranges of products missing from the company's table.
DeclaredRowSet PRC_GERA_PROMO_CRIT_QTD_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA)
{
    return le(db,
              u"SELECT Q.COD_PROD, Q.QTD_MIN, Q.QTD_MAX, Q.VLR_VENDA FROM PV_CAIXAS C "
              "JOIN VD_LISTAPRECO_ITEMQTD Q ON Q.COD_EMP = C.COD_EMP AND Q.COD_LSTPRC = "
              "C.COD_LSTPRC JOIN CE_PRODUTOS P ON P.COD_EMP = Q.COD_EMP AND P.COD_PROD = "
              "Q.COD_PROD WHERE C.COD_EMP = ? AND C.COD_CAIXA = ? AND C.INTEGRA_PROM_QTD = 'S' "
              "ORDER BY Q.COD_PROD, Q.QTD_MIN"_s,
              {PCOD_EMP, PCOD_CAIXA},
              {integerColumn("COD_PROD"), decimalColumn("QTD_MIN", 9, 3),
               decimalColumn("QTD_MAX", 9, 3), decimalColumn("VLR_VENDA", 9, 2)});
}

// Depends on the company alone, so all its registers get the same kits. There is one row per
// component, with the rows of a kit kept together by the sort.
DeclaredRowSet PRC_GERA_KIT_VENDA_PDV(db::Database &db, int PCOD_EMP)
{
    return le(db,
              u"SELECT COD_PROD, COD_COMPONENTE, QTD_COMPONENTE AS QTD, VR_VENDA FROM "
              "CE_ARVOREPRODUTOS WHERE COD_EMP = ? AND ENVIA_PDV = 'S' ORDER BY COD_PROD, "
              "COD_COMPONENTE"_s,
              {PCOD_EMP},
              {integerColumn("COD_PROD"), integerColumn("COD_COMPONENTE"),
               decimalColumn("QTD", 9, 3), decimalColumn("VR_VENDA", 9, 2)});
}

// The register serves only as a switch: with INFORMA_VENDEDOR = 'S' it gets every active seller of
// the company, not just its branch's, and otherwise none.
DeclaredRowSet PRC_GERA_VENDEDOR_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA)
{
    return le(db,
              u"SELECT V.COD_VEND, V.NOME FROM PV_CAIXAS C JOIN VD_VENDEDOR V ON V.COD_EMP = "
              "C.COD_EMP WHERE C.COD_EMP = ? AND C.COD_CAIXA = ? AND C.INFORMA_VENDEDOR = 'S' "
              "AND V.ATIVO = 'S' ORDER BY V.NOME"_s,
              {PCOD_EMP, PCOD_CAIXA}, {integerColumn("COD_VEND"), varText("NOME", 100)});
}

// Only modes 7 and 6 are sent. Mode 7 needs nothing more and goes out with operation type 0,
// whatever is stored. Mode 6 needs its COD_CRED to be active, a null ATIVO counting as active, and
// linked to the register's branch. EXISTS keeps a form to one row even if several links match.
DeclaredRowSet PRC_GERA_FORMA_PAGTO_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA)
{
    return le(db,
              u"SELECT F.COD_FPG, F.DESCRICAO, F.MOD_PAGTO_PDV, "
              "CASE WHEN F.MOD_PAGTO_PDV = 7 THEN 0 ELSE F.TIPO_OPERACAO_CARTAO END AS "
              "TIPO_OPERACAO_CARTAO FROM PV_CAIXAS C JOIN PV_FPG F ON F.COD_EMP = C.COD_EMP "
              "WHERE C.COD_EMP = ? AND C.COD_CAIXA = ? AND (F.MOD_PAGTO_PDV = 7 OR "
              "(F.MOD_PAGTO_PDV = 6 AND EXISTS (SELECT 1 FROM PV_CREDENCIADORAS_CARTAO R JOIN "
              "PV_CREDENCIADORAS_CARTAO_FILIAL RF ON RF.COD_EMP = R.COD_EMP AND RF.COD_CRED = "
              "R.COD_CRED WHERE R.COD_EMP = F.COD_EMP AND R.COD_CRED = F.COD_CRED AND "
              "COALESCE(R.ATIVO, 'S') = 'S' AND RF.COD_DIV = C.COD_DIV))) ORDER BY "
              "F.DESCRICAO"_s,
              {PCOD_EMP, PCOD_CAIXA},
              {integerColumn("COD_FPG"), varText("DESCRICAO", 40), integerColumn("MOD_PAGTO_PDV"),
               integerColumn("TIPO_OPERACAO_CARTAO")});
}

// Users belong to the branch, so registers of the same branch receive the same active users.
DeclaredRowSet PRC_GERA_USUARIOS_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA)
{
    return le(db,
              u"SELECT U.COD_USUARIO, U.NOME, U.SENHA, U.TIPO, U.SENHA_DESBLOQ_VRUNIT, "
              "U.DIRETORIO_IMAGEM, U.TEXTO_USUARIO, U.PERC_LIMITE_ALT_VRUNIT, "
              "U.SENHA_CANC_CUPOM_SAT FROM PV_CAIXAS C JOIN PV_FILIAL_PDV_USUARIOS U ON "
              "U.COD_EMP = C.COD_EMP AND U.COD_DIV = C.COD_DIV WHERE C.COD_EMP = ? AND "
              "C.COD_CAIXA = ? AND U.ATIVO = 'S' ORDER BY U.COD_USUARIO"_s,
              {PCOD_EMP, PCOD_CAIXA},
              {integerColumn("COD_USUARIO"), varText("NOME", 15), varText("SENHA", 128),
               fixedText("TIPO", 1), varText("SENHA_DESBLOQ_VRUNIT", 128),
               varText("DIRETORIO_IMAGEM", 150), varText("TEXTO_USUARIO", 50),
               decimalColumn("PERC_LIMITE_ALT_VRUNIT", 5, 2),
               varText("SENHA_CANC_CUPOM_SAT", 128)});
}

// The limits are also kept by branch; one without an active row gives an empty set.
DeclaredRowSet PRC_GERA_CONTROLE_SANGRIA_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA,
                                             int /*PTIPO_PESQ*/)
{
    return le(db,
              u"SELECT S.VALOR_INICIO, S.VALOR_BLOQUEIO, S.TEMPO_BLOQUEIO FROM PV_CAIXAS C JOIN "
              "PV_CONTROLE_SANGRIA S ON S.COD_EMP = C.COD_EMP AND S.COD_DIV = C.COD_DIV WHERE "
              "C.COD_EMP = ? AND C.COD_CAIXA = ? AND S.ATIVO = 'S'"_s,
              {PCOD_EMP, PCOD_CAIXA},
              {decimalColumn("VALOR_INICIO", 12, 2), decimalColumn("VALOR_BLOQUEIO", 12, 2),
               integerColumn("TEMPO_BLOQUEIO")});
}

// The condition 1 = 0 keeps this set empty for every register, while the caller still receives its
// two declared columns.
DeclaredRowSet PRC_GERA_KIT_PROMOCIONAL_PDV(db::Database &db, int PCOD_EMP, int PCOD_CAIXA)
{
    return le(db,
              u"SELECT COD_CAIXA AS COD_KIT, DESCRICAO FROM PV_CAIXAS WHERE COD_EMP = ? AND "
              "COD_CAIXA = ? AND 1 = 0"_s,
              {PCOD_EMP, PCOD_CAIXA}, {integerColumn("COD_KIT"), varText("DESCRICAO", 30)});
}

// Reads the register's own row, and gives no row for an unknown register. COD_LSTPRC, COD_DIV and
// INFORMA_VENDEDOR are the same columns that decide the contents of the sets above.
DeclaredRowSet PRC_GERA_PARAMETROS_CAIXA(db::Database &db, int PCOD_EMP, int PCOD_CAIXA)
{
    return le(db,
              u"SELECT COD_CAIXA, DESCRICAO, COD_DIV, TIPO_EMISSAO, CFOP, COD_LSTPRC, "
              "EDITA_QTD, INFORMA_VENDEDOR, HAB_DESC_LISTA_POR_ITEM, TEXTO_KIT_CABECALHO, "
              "TEXTO_KIT_RODAPE FROM PV_CAIXAS WHERE COD_EMP = ? AND COD_CAIXA = ?"_s,
              {PCOD_EMP, PCOD_CAIXA},
              {integerColumn("COD_CAIXA"), varText("DESCRICAO", 30), integerColumn("COD_DIV"),
               integerColumn("TIPO_EMISSAO"), varText("CFOP", 5), varText("COD_LSTPRC", 10),
               fixedText("EDITA_QTD", 1), fixedText("INFORMA_VENDEDOR", 1),
               fixedText("HAB_DESC_LISTA_POR_ITEM", 1), varText("TEXTO_KIT_CABECALHO", 120),
               varText("TEXTO_KIT_RODAPE", 120)});
}

} // namespace tarvo::retail
