/*
 * Loads the stock limits and day counts a branch keeps for its products, and overwrites chosen
 * ones on a whole list of rows. The rows come from CarregaProdutosDadosComerciais; the typed texts
 * go through ValidaCamposAtualizacao, whose ValoresLidos feed both the zero confirmations and the
 * update. ExecutaAtualizacaoDadosComerciais wraps AtualizaDadosComerciais in a job, and that pass
 * writes row by row inside one transaction. Throughout, an optional without a value means "leave
 * this field as it is", which differs from a value of zero.
 */
#include "purchasing/dados_comerciais_produtos.h"

#include "framework/core/errors.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/transaction.h"

#include <QLocale>
#include <QSqlQuery>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// Appends the condition and its values together, so the placeholders in the SQL and the entries of
// params stay in step. The column name is concatenated as it stands and must therefore be a
// literal from the code, not typed text.
void restringe(QString &sql, QVariantList &params, const QString &column, const QString &text)
{
    const db::ListParameter list = db::parseListParameter(text, db::ListKind::Integers);
    // Here nothing checked means no restriction, like "all".
    if (list.isEmpty() || list.holdsAll())
        return;
    sql += u" AND "_s + column + u" IN "_s + list.sql;
    params += list.values;
}

} // namespace

QList<DadosComerciaisProduto> CarregaProdutosDadosComerciais(db::Database &db,
                                                             const FiltroDadosComerciais &f)
{
    QString sql = u"SELECT P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO, P.UNID, PF.EST_MIN, "
                  "PF.EST_MAX, PF.DIAS_ENTREGA, PF.DIAS_ESTOQUE, F.DESCRICAO, C.DESCRICAO, "
                  "G.DESCRICAO FROM CE_PRODUTOS P JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = "
                  "P.COD_EMP AND PF.COD_PROD = P.COD_PROD AND PF.COD_FIL = ? "
                  "LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP AND F.COD_FABRIC = "
                  "P.FABRICANTE LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND "
                  "C.COD_CLASSES = P.CLASSE LEFT JOIN CE_GRUPOS G ON G.COD_EMP = P.COD_EMP AND "
                  "G.COD_GRUPO = P.GRUPO WHERE P.COD_EMP = ? AND P.INC_ICM = 'S'"_s;
    // Positional binding: the branch comes first because its placeholder sits in the JOIN, ahead
    // of the company's in the WHERE. The inner join also drops products with no row for this
    // branch, while those without manufacturer, class or group stay listed.
    QVariantList params{f.filial, f.empresa};
    QList<DadosComerciaisProduto> out;
    // Building the filters is inside the try as well, so a failure while parsing a list is
    // reported with the same message as a failed query.
    try {
        restringe(sql, params, u"P.GRUPO"_s, f.mercadorias);
        restringe(sql, params, u"P.FABRICANTE"_s, f.fabricantes);
        restringe(sql, params, u"P.CLASSE"_s, f.classes);
        QSqlQuery q = db.exec(sql + u" ORDER BY P.COD_PROD"_s, params);
        while (q.next()) {
            DadosComerciaisProduto r;
            r.codProd = q.value(0).toInt();
            r.codProdExib = q.value(1).toString().trimmed();
            // A product with a blank text code is shown by its number: COD_PROD 57 gives "57".
            if (r.codProdExib.isEmpty())
                r.codProdExib = QString::number(r.codProd);
            r.descricao = q.value(2).toString(), r.unid = q.value(3).toString();
            r.estMin = q.value(4).toDouble(), r.estMax = q.value(5).toDouble();
            r.diasEntrega = q.value(6).toInt(), r.diasEstoque = q.value(7).toInt();
            r.fabricante = q.value(8).toString(), r.classe = q.value(9).toString();
            r.mercadoria = q.value(10).toString();
            out << r;
        }
    } catch (const std::exception &e) {
        throw Error(u"ERRO ao pesquisar produtos para atualização de dados comerciais!\r"
                    "Msg.Original: "_s +
                    QString::fromUtf8(e.what()));
    }
    return out;
}

// Writes all four columns every time, so the row must already hold the current values of the
// fields that are not being changed. It opens no transaction of its own.
void GravaDadosComerciais(db::Database &db, int empresa, int filial,
                          const DadosComerciaisProduto &r)
{
    db.exec(u"UPDATE CE_PRODUTOS_FILIAL SET EST_MIN = ?, EST_MAX = ?, DIAS_ENTREGA = ?, "
            "DIAS_ESTOQUE = ? WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"_s,
            {r.estMin, r.estMax, r.diasEntrega, r.diasEstoque, empresa, filial, r.codProd});
}

// Stops at the first refusal, which carries the field's position (0 to 3 in the order of campos,
// or -1 when no field was chosen). The output is assigned only after every field has passed, so a
// refusal leaves it untouched.
std::optional<RecusaValores> ValidaCamposAtualizacao(const ValoresPadrao &v, ValoresLidos &lidos)
{
    if (!v.estMin && !v.estMax && !v.leadTime && !v.diasEstoque)
        return RecusaValores{u"Informe ao menos um campo para atualização!"_s, u"I"_s, -1};
    struct Campo {
        const std::optional<QString> &texto;
        bool inteiro;
        QString informe, invalido, negativo;
    };
    const QList<Campo> campos{
        {v.estMin, false, u"Informe a quantidade para o Estoque Mínimo!"_s,
         u"Quantidade para o Estoque Mínimo inválida!"_s,
         u"Quantidade para o Estoque Mínimo não pode ser menor que zero!"_s},
        {v.estMax, false, u"Informe a quantidade para o Estoque Máximo!"_s,
         u"Quantidade para o Estoque Máximo inválida!"_s,
         u"Quantidade para o Estoque Máximo não pode ser menor que zero!"_s},
        {v.leadTime, true, u"Informe os dias para o Lead Time!"_s,
         u"Quantidade de dias para o Lead Time inválida!"_s,
         u"Quantidade de dias para o Lead Time não pode ser menor que zero!"_s},
        {v.diasEstoque, true, u"Informe os Dias para Estoque!"_s,
         u"Quantidade de Dias para Estoque inválida!"_s,
         u"Quantidade de Dias para Estoque não pode ser menor que zero!"_s}};
    QList<double> valores;
    for (int i = 0; i < campos.size(); ++i) {
        const Campo &c = campos.at(i);
        if (!c.texto) {
            // A placeholder for a field not chosen keeps valores aligned with campos. With only
            // leadTime "10" the list is -1, -1, 10, -1, and index 2 is still the lead time.
            valores << -1;
            continue;
        }
        const QString t = c.texto->trimmed();
        if (t.isEmpty())
            return RecusaValores{c.informe, u"I"_s, i};
        bool ok = false;
        double n = 0;
        if (c.inteiro) {
            // toInt accepts whole numbers only: "2,5" or a number beyond the int range leaves ok
            // false and is refused as invalid.
            n = double(t.toInt(&ok));
        } else if (const std::optional<double> lido = ValorDigitado(t)) {
            n = *lido;
            ok = true;
        }
        if (!ok)
            return RecusaValores{c.invalido, u"E"_s, i};
        if (n < 0)
            return RecusaValores{c.negativo, u"I"_s, i};
        valores << n;
    }
    lidos = {};
    if (v.estMin)
        lidos.estMin = valores.at(0);
    if (v.estMax)
        lidos.estMax = valores.at(1);
    if (v.leadTime)
        lidos.leadTime = int(valores.at(2));
    if (v.diasEstoque)
        lidos.diasEstoque = int(valores.at(3));
    return std::nullopt;
}

// Zero passes the validation but would wipe the setting on every row, so each such field yields a
// question. The number paired with it is the same field position that ValidaCamposAtualizacao
// uses.
QList<QPair<int, QString>> ConfirmacoesValoresZerados(const ValoresLidos &l)
{
    QList<QPair<int, QString>> out;
    if (l.estMin && *l.estMin == 0)
        out.append({0, u"Quantidade para atualização do Estoque Mínimo está IGUAL A ZERO.\r"
                       "Deseja continuar?"_s});
    if (l.estMax && *l.estMax == 0)
        out.append({1, u"Quantidade para atualização do Estoque Máximo está IGUAL A ZERO.\r"
                       "Deseja continuar?"_s});
    if (l.leadTime && *l.leadTime == 0)
        out.append({2, u"Quantidade de dias para atualização do Lead Time está IGUAL A ZERO.\r"
                       "Deseja continuar?"_s});
    if (l.diasEstoque && *l.diasEstoque == 0)
        out.append(
            {3, u"Quantidade de Dias para Estoque está IGUAL A ZERO.\rDeseja continuar?"_s});
    return out;
}

void AtualizaDadosComerciais(db::Database &db, int empresa, int filial,
                             QList<DadosComerciaisProduto> &rows, const ValoresLidos &v,
                             const std::function<void()> &avanca)
{
    // Works on a copy, so an exception from a write or from the callback leaves the caller's list
    // with its old values.
    QList<DadosComerciaisProduto> novos = rows;
    db::Transaction tx(db);
    for (DadosComerciaisProduto &r : novos) {
        if (v.estMin)
            r.estMin = *v.estMin;
        if (v.estMax)
            r.estMax = *v.estMax;
        if (v.leadTime)
            r.diasEntrega = *v.leadTime;
        if (v.diasEstoque)
            r.diasEstoque = *v.diasEstoque;
        GravaDadosComerciais(db, empresa, filial, r);
        // Runs after each row's write and before the commit, so throwing from here abandons the
        // whole pass, not just the current row.
        if (avanca)
            avanca();
    }
    tx.commit();
    // The listed rows change only once the pass is committed.
    rows = novos;
}

jobs::JobOutcome ExecutaAtualizacaoDadosComerciais(db::Database &db, int empresa, int filial,
                                                   QList<DadosComerciaisProduto> &rows,
                                                   const ValoresLidos &valores,
                                                   const std::function<void()> &avanca)
{
    jobs::Job job;
    job.titulo = u"Atualização de Dados Comerciais dos Produtos"_s;
    job.banco = &db;
    // Captures by reference, so the function is usable only while this call is still running. The
    // writes go through the connection the job passes in.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        controle.setMaximum(int(rows.size()));
        AtualizaDadosComerciais(banco, empresa, filial, rows, valores, [&] {
            // Cancellation is checked once per row, before that row is counted. For 3 rows the
            // maximum is 3 and the progress advances three times.
            controle.checkCancel();
            controle.advance();
            if (avanca)
                avanca();
        });
    };
    return jobs::runJob(job);
}

} // namespace tarvo::purchasing
