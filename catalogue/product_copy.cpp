/*
 * Carries a product's values into a new record in two steps that share only a CopiaProduto buffer.
 * LeProdutoParaCopia runs first and fills the buffer from the database row; DespejaCopiaProduto
 * then writes it into a dataset the caller has already put in insert, and posts nothing itself.
 * Two fixed column lists drive both steps, so a column has to be in one of them to be read and
 * written. The list it is in decides whether an empty or zero source value is carried over or
 * cleared.
 */
#include "catalogue/product_copy.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::catalogue {

namespace {

// Turns a literal list of column names into a QStringList. QLatin1String reads each byte as one
// character, which suits the plain ASCII column names passed here.
QStringList nomes(std::initializer_list<const char *> lista)
{
    QStringList r;
    for (const char *n : lista)
        r << QLatin1String(n);
    return r;
}

// Decides whether a value of the second column list is worth copying. The test depends on the type
// the driver gave the value: text "  " is not filled but text "0" is, while a number 0 or -1 is
// not filled and 0.5 is.
bool preenchido(const QVariant &v)
{
    // This comes first because a null QVariant can still carry a type such as Int or QString.
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::QString:
        return !v.toString().trimmed().isEmpty();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble() > 0;
    // Other types, dates for example, have no zero or blank to look for, so being non-null is
    // enough.
    default:
        return v.isValid();
    }
}

} // namespace

QString msgSemProdutosParaCopiar()
{
    return QStringLiteral("Não existem produtos para serem copiados");
}

// Built once, on the first call, and then shared by reference. A name added here is both read from
// the source and poured into the new record. The identity, date and stock columns that
// DespejaCopiaProduto sets itself must stay out, because the lists are poured after them and would
// overwrite them with the source's values.
const QStringList &colunasCopiadas()
{
    static const QStringList c = nomes({"TIPO",
                                        "DESCRICAO",
                                        "UNID",
                                        "GRUPO",
                                        "MARCA",
                                        "CLASSE",
                                        "FABRICANTE",
                                        "VR_COMPRA",
                                        "LUCRO",
                                        "VR_VENDA",
                                        "EST_MIN",
                                        "EST_MAX",
                                        "PESO_LIQ",
                                        "PESO_BRUTO",
                                        "COMISSAO",
                                        "ICMS",
                                        "BASEICMS",
                                        "CLASSFISCAL",
                                        "SITTRIBUT",
                                        "DESC1AV",
                                        "DESC2AV",
                                        "DESCONTARAV",
                                        "DESCADCAV",
                                        "DESC1AP",
                                        "DESC2AP",
                                        "DESCONTARAP",
                                        "DESCADCAP",
                                        "FOTO",
                                        "INC_ICM",
                                        "ABREV",
                                        "ORIG_MERC",
                                        "IPI",
                                        "FAT_OBRGMULTUNDSAUX",
                                        "TIPO_INF_FISC",
                                        "NBM",
                                        "CEST",
                                        "IVA_ST",
                                        "ALIQ_PIS",
                                        "CST_PIS",
                                        "ALIQ_COFINS",
                                        "CST_COFINS",
                                        "VR_MEDIO_ST",
                                        "CST_IPI",
                                        "PERC_TOLERANCIA_MAX",
                                        "TIPO_LOTE_DANFE",
                                        "OBG_LOTE_VALIDADE_MANUAL",
                                        "TEXTO_AUX1",
                                        "TEXTO_AUX2",
                                        "TEXTO_AUX3",
                                        "TEXTO_AUX4",
                                        "TEXTO_AUX5",
                                        "TEXTO_AUX6",
                                        "COMPRIMENTO_PCUBADO",
                                        "LARGURA_PCUBADO",
                                        "ALTURA_PCUBADO",
                                        "FATOR_PCUBADO",
                                        "PESO_CUBADO",
                                        "TIPO_UN_PCUBADO",
                                        "COD_SET"});
    return c;
}

// Kept apart from colunasCopiadas, with no name in both: these columns are poured second, so a
// shared name would end with this list's rule and lose a 0 that the other list keeps.
const QStringList &colunasCopiadasSePreenchidas()
{
    static const QStringList c = nomes({"COD_TIPO",
                                        "LOCALIZA",
                                        "COD_FORN",
                                        "COD_CLASSE_SIF",
                                        "OBS",
                                        "INC_IPI",
                                        "COD_FISCAL",
                                        "FATOR",
                                        "FATORUN",
                                        "PROD_MESTRE",
                                        "TMP_VIDA",
                                        "COD_EMB",
                                        "PE_UNID",
                                        "PE_QTD",
                                        "PERC_TOLERANCIA_FC",
                                        "PROCODBARPE",
                                        "COD_FIL_PRODMESTRE",
                                        "COD_AUX",
                                        "COD_AUX_RED",
                                        "UNID_PDR_PDA",
                                        "TIPO_MERC_ST",
                                        "COD_GENERO_SPED",
                                        "COD_ENQUAD_IPI",
                                        "COD_CTCONT_ENT",
                                        "COD_CTCONT_SAIDA",
                                        "COD_CTCONT_PIS",
                                        "COD_CTCONT_COFINS",
                                        "COD_NAT_REC",
                                        "COD_CTCONT_INVENTARIO",
                                        "TIPO_ITEM",
                                        "PERC_PMC",
                                        "TRIB_LEI_TRANSP_NFE",
                                        "TRIB_LEI_TRANSP_ECF",
                                        "PESO_EMBALAGEM",
                                        "EX_NCM",
                                        "COD_ETIQUETA_CODEBAR_UF",
                                        "COD_ETIQUETA_CODEBAR_UA",
                                        "PREFIXO_GTIN",
                                        "VOLUME_UNID",
                                        "VOLUME_LIQUIDO",
                                        "VOLUME_BRUTO",
                                        "FCI",
                                        "COD_BENEFICIO_FISCAL"});
    return c;
}

// Reads the whole row but keeps just the listed columns. The buffer is independent of the query's
// dataset, which ends with this function, so it can be poured later.
CopiaProduto LeProdutoParaCopia(db::Database &db, int empresa, int origem)
{
    db::Dataset q(db);
    q.setSql(QStringLiteral("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"));
    q.setParams({empresa, origem});
    q.Open();
    // Without this check a product deleted in the meantime would give a buffer with no usable
    // values, and the copy would start out blank instead of stopping with a message.
    if (q.IsEmpty())
        throw Error(QStringLiteral("Produto %1 não encontrado.").arg(origem));
    CopiaProduto copia;
    copia.origem = origem;
    for (const QString &c : colunasCopiadas() + colunasCopiadasSePreenchidas()) {
        // A listed column that the table does not have is skipped rather than raising an error. It
        // then has no key in valores, which the two loops of DespejaCopiaProduto treat
        // differently.
        if (const db::Field *f = q.FindField(c))
            copia.valores.insert(c, f->Value());
    }
    return copia;
}

// Overwrites fields of the current record of novo, so it has to run after the defaults for a new
// record are placed, or those would replace the copied values. Fields named neither here nor in
// the lists keep what they had.
int DespejaCopiaProduto(db::Database &db, db::Dataset &novo, const CopiaProduto &copia, int empresa)
{
    const int codigo =
        app::ProximoCodigo(db, QStringLiteral("COD_PROD"), QStringLiteral("CE_PRODUTOS"));
    // Writes a field only if the dataset has it, so a dataset opened with fewer columns is still
    // accepted.
    auto poe = [&](const QString &nome, const QVariant &valor) {
        if (db::Field *f = novo.FindField(nome))
            f->SetValue(valor);
    };
    poe(QStringLiteral("COD_EMP"), empresa);
    poe(QStringLiteral("COD_PROD"), codigo);
    // The bar code starts as the new code in text form: code 1520 gives "1520". The source's own
    // bar code is in neither list, so it does not reach the copy.
    poe(QStringLiteral("CODBARRAS"), QString::number(codigo));
    // Midnight is given explicitly, so the field receives a date and time value with no time of
    // day.
    poe(QStringLiteral("DT_CADASTRO"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    poe(QStringLiteral("ESTOQUE"), 0);
    poe(QStringLiteral("EST_FISCAL"), 0);
    poe(QStringLiteral("QT_PEDIDO"), 0);
    for (const QString &c : colunasCopiadas()) {
        // A column absent from the buffer leaves the new record's default alone. One that is
        // present is written even when it is null or 0, so a source VR_VENDA of 0 replaces a
        // default.
        if (copia.valores.contains(c))
            poe(c, copia.valores.value(c));
    }
    for (const QString &c : colunasCopiadasSePreenchidas()) {
        // An absent column gives an invalid QVariant here, which counts as not filled. Unlike the
        // loop above, this one writes in either case: a source FATOR of 0 or a blank OBS clears
        // the field, along with any default it held.
        const QVariant v = copia.valores.value(c);
        poe(c, preenchido(v) ? v : QVariant());
    }
    return codigo;
}

} // namespace tarvo::catalogue
