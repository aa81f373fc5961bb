#include "purchasing/ajuste_fiscal_entradas.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"

#include <QDateTime>
#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QVariant dataOuNulo(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

QVariant textoOuNulo(const QString &t)
{
    return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed().toUpper());
}

} // namespace

QString ValidaValoresItem(double contabil, double base, double isentas, double outras)
{
    if (ArredondaValor(base + isentas + outras, 2) == ArredondaValor(contabil, 2))
        return {};
    return S("Somatória de Base de Cálculo, Isentas e Outras diferente do Valor Contábil!");
}

bool TotalizaItens(const QList<ItemAjusteFiscal> &itens, TotaisLivroEntrada &totais, QString &erro)
{
    totais = {};
    erro.clear();
    for (const ItemAjusteFiscal &i : itens) {
        erro = ValidaValoresItem(i.VR_LV_CONTABIL, i.VR_LV_BASE_CALC_ICMS, i.VR_LV_ISENTAS,
                                 i.VR_LV_OUTRAS);
        if (!erro.isEmpty())
            return false;
        totais.contabil += i.VR_LV_CONTABIL;
        totais.base += i.VR_LV_BASE_CALC_ICMS;
        totais.icms += i.VR_LV_ICMS;
        totais.isentas += i.VR_LV_ISENTAS;
        totais.outras += i.VR_LV_OUTRAS;
    }
    return true;
}

QString ValidaDatas(const LancamentoAjusteFiscal &l, QString &campo)
{
    campo.clear();
    // An empty date compares as the earliest of all.
    const auto antes = [](const QDate &d, const QDate &emissao) {
        return emissao.isValid() && (!d.isValid() || emissao > d);
    };
    if (antes(l.DATA, l.DT_EMISSAO)) {
        campo = QStringLiteral("DATA");
        return S("Data de entrada inferior a data de emissão da NF !");
    }
    if (antes(l.DT_SAIDA, l.DT_EMISSAO)) {
        campo = QStringLiteral("DT_SAIDA");
        return S("Data de saída inferior a data de emissão da NF !");
    }
    return {};
}

bool LeLancamentoAjusteFiscal(db::Database &db, int company, int branch, int party, int lanc,
                              int doc, LancamentoAjusteFiscal &l)
{
    QSqlQuery h = db.exec(QStringLiteral("SELECT DT_EMISSAO, DT_SAIDA, DATA, ESPECIE, SERIE, CFOP,"
                                         " MODELO, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS,"
                                         " VR_LV_ICMS, VR_LV_ISENTAS, VR_LV_OUTRAS FROM CE_MOVIM"
                                         " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_FORN = ? AND"
                                         " LANC = ? AND DOC = ?"),
                          {company, branch, party, lanc, doc});
    if (!h.next())
        return false;
    l = {};
    l.COD_EMP = company;
    l.COD_DIV = branch;
    l.COD_FORN = party;
    l.LANC = lanc;
    l.DOC = doc;
    l.DT_EMISSAO = db::toDate(h.value(0));
    l.DT_SAIDA = db::toDate(h.value(1));
    l.DATA = db::toDate(h.value(2));
    l.ESPECIE = h.value(3).toString().trimmed();
    l.SERIE = h.value(4).toString().trimmed();
    l.CFOP = h.value(5).toString().trimmed();
    l.MODELO = h.value(6).toString().trimmed();
    l.totais = {h.value(7).toDouble(), h.value(8).toDouble(), h.value(9).toDouble(),
                h.value(10).toDouble(), h.value(11).toDouble()};
    h.finish();
    // The item's code is text, the register's a number: the item's is converted, so the
    // register is read by its key.
    QSqlQuery i = db.exec(QStringLiteral("SELECT I.ITEM, P.DESCRICAO, I.VR_LV_CONTABIL, I.ICMS,"
                                         " I.VR_LV_BASE_CALC_ICMS, I.VR_LV_ICMS, I.VR_LV_ISENTAS,"
                                         " I.VR_LV_OUTRAS, I.CFOP_NFE FROM CE_MOVIM_ITEM I LEFT"
                                         " JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND"
                                         " P.COD_PROD = %1"
                                         " WHERE I.COD_EMP = ? AND I.LANC = ? ORDER BY I.ITEM")
                              .arg(db.dialect().integerCode(QStringLiteral("TRIM(I.PRODUTO)"))),
                          {company, lanc});
    while (i.next())
        l.itens << ItemAjusteFiscal{i.value(0).toInt(),
                                    i.value(1).toString().trimmed(),
                                    ArredondaValor(i.value(2).toDouble(), 2),
                                    ArredondaValor(i.value(3).toDouble(), 2),
                                    ArredondaValor(i.value(4).toDouble(), 2),
                                    ArredondaValor(i.value(5).toDouble(), 2),
                                    ArredondaValor(i.value(6).toDouble(), 2),
                                    ArredondaValor(i.value(7).toDouble(), 2),
                                    i.value(8).toString().trimmed()};
    return true;
}

void GravaAjusteFiscal(db::Database &db, LancamentoAjusteFiscal l)
{
    QString erro;
    if (!TotalizaItens(l.itens, l.totais, erro))
        throw Error(erro);
    QString campo;
    erro = ValidaDatas(l, campo);
    if (!erro.isEmpty())
        throw Error(erro);
    // Header totals and the items they were summed from are stored together or not at all.
    db::Transaction tx(db);
    db::lockRows(db, QStringLiteral("SELECT LANC FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"),
                 {l.COD_EMP, l.LANC});
    db.exec(QStringLiteral("UPDATE CE_MOVIM SET DT_EMISSAO = ?, DT_SAIDA = ?, DATA = ?, ESPECIE ="
                           " ?, SERIE = ?, CFOP = ?, MODELO = ?, VR_LV_CONTABIL = ?,"
                           " VR_LV_BASE_CALC_ICMS = ?, VR_LV_ICMS = ?, VR_LV_ISENTAS = ?,"
                           " VR_LV_OUTRAS = ? WHERE COD_EMP = ? AND COD_DIV = ? AND COD_FORN = ?"
                           " AND LANC = ? AND DOC = ?"),
            {dataOuNulo(l.DT_EMISSAO), dataOuNulo(l.DT_SAIDA), dataOuNulo(l.DATA),
             textoOuNulo(l.ESPECIE), textoOuNulo(l.SERIE), textoOuNulo(l.CFOP),
             textoOuNulo(l.MODELO), ArredondaValor(l.totais.contabil, 2),
             ArredondaValor(l.totais.base, 2), ArredondaValor(l.totais.icms, 2),
             ArredondaValor(l.totais.isentas, 2), ArredondaValor(l.totais.outras, 2), l.COD_EMP,
             l.COD_DIV, l.COD_FORN, l.LANC, l.DOC});
    for (const ItemAjusteFiscal &i : l.itens)
        db.exec(QStringLiteral("UPDATE CE_MOVIM_ITEM SET ICMS = ?, VR_LV_CONTABIL = ?,"
                               " VR_LV_BASE_CALC_ICMS = ?, VR_LV_ICMS = ?, VR_LV_ISENTAS = ?,"
                               " VR_LV_OUTRAS = ?, CFOP_NFE = ? WHERE COD_EMP = ? AND LANC = ?"
                               " AND ITEM = ?"),
                {i.ICMS, i.VR_LV_CONTABIL, i.VR_LV_BASE_CALC_ICMS, i.VR_LV_ICMS, i.VR_LV_ISENTAS,
                 i.VR_LV_OUTRAS, textoOuNulo(i.CFOP_NFE), l.COD_EMP, l.LANC, i.ITEM});
    tx.commit();
}

invoicing::ConsultaRegistro PesquisaLancamentosFiscais(int company, bool filtro,
                                                       OpcaoPesquisaLivro opcao,
                                                       const QString &texto, bool semelhanca,
                                                       const QDate &dataBase, bool somenteSemData)
{
    invoicing::ConsultaRegistro c{
        QStringLiteral("SELECT COD_EMP, COD_DIV, COD_FORN, LANC, SERIE, ESPECIE, DATA, DOC, CFOP,"
                       " RAZAO_SOCIAL, CNPJ, SUM(SUB_TOTAL) AS SUB_TOTAL, SUM(BASE_ICMS) AS"
                       " BASE_ICMS, SUM(VR_ICMS_IT) AS VR_ICMS_IT, SUM(ISENTA) AS ISENTA,"
                       " SUM(ISENTA_0) AS ISENTA_0 FROM VW_ERP_LIVRO_ENTRADA WHERE COD_EMP = ?"),
        {company}};
    if (filtro && opcao == OpcaoPesquisaLivro::Data) {
        c.sql += QStringLiteral(" AND DATA < ?");
        c.params << QDateTime(dataBase.addDays(1), QTime(0, 0));
    } else if (filtro && !texto.trimmed().isEmpty()) {
        const QString coluna = opcao == OpcaoPesquisaLivro::Documento
                                   ? QStringLiteral("CAST(DOC AS VARCHAR(12))")
                               : opcao == OpcaoPesquisaLivro::CFOP ? QStringLiteral("CFOP")
                               : opcao == OpcaoPesquisaLivro::CNPJ ? QStringLiteral("CNPJ")
                                                                   : QStringLiteral("RAZAO_SOCIAL");
        if (semelhanca) {
            c.sql += QStringLiteral(" AND ") + coluna + db::likeOperator();
            c.params << db::likeContains(texto.trimmed());
        } else {
            c.sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?");
            c.params << texto.trimmed();
        }
    }
    if (somenteSemData)
        c.sql += QStringLiteral(" AND DATA IS NULL");
    c.sql += QStringLiteral(" GROUP BY COD_EMP, COD_DIV, COD_FORN, LANC, SERIE, ESPECIE, DATA, DOC,"
                            " CFOP, RAZAO_SOCIAL, CNPJ ORDER BY CASE WHEN DATA IS NULL THEN 0"
                            " ELSE 1 END, DATA DESC, DOC, SERIE, ESPECIE, RAZAO_SOCIAL");
    return c;
}

} // namespace tarvo::purchasing
