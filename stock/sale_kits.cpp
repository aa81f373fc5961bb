#include "stock/sale_kits.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

#include <QLocale>
#include <QSqlQuery>

namespace tarvo::stock {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

QString textOf(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

const QString kMestreSql = QStringLiteral(
    "SELECT DISTINCT A.COD_EMP, A.COD_PROD, P.DESCRICAO AS MESTRE_DESCRICAO, A.ENVIA_PDV "
    "FROM CE_ARVOREPRODUTOS A LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP AND "
    "P.COD_PROD = A.COD_PROD WHERE A.COD_EMP = ?");

} // namespace

QString SistemaKits()
{
    return QStringLiteral("Estoques");
}

double ValorVendaComponente(double vrCompra, const QVariant &reajuste)
{
    const double percent = reajuste.isNull() ? 0.0 : reajuste.toDouble();
    return ArredondaValor(vrCompra * (1 + percent / 100), 2);
}

TotaisKit CalculaTotaisKit(const QList<ComponenteKit> &componentes)
{
    TotaisKit t;
    for (const ComponenteKit &c : componentes) {
        t.custo += c.qtd * c.vrCompra;
        t.venda += c.qtd * ValorVendaComponente(c.vrCompra, c.reajuste);
    }
    // A kit without cost has no margin to show (the ratio would divide by zero).
    if (t.custo != 0)
        t.margem = (t.venda / t.custo - 1) * 100;
    return t;
}

QList<ComponenteKit> ComponentesDoDataset(db::Dataset &componentes)
{
    QList<ComponenteKit> list;
    if (!componentes.Active())
        return list;
    // Read through the view, which shows the row being edited with its typed values, so the
    // cursor never moves.
    const db::Field &code = componentes.FieldByName(QStringLiteral("COD_COMPONENTE"));
    const db::Field &qtd = componentes.FieldByName(QStringLiteral("QTD_COMPONENTE"));
    const db::Field &cost = componentes.FieldByName(QStringLiteral("VR_COMPRA"));
    const db::Field &readjustment = componentes.FieldByName(QStringLiteral("REAJUSTE"));
    for (int row = 0; row < componentes.viewRowCount(); ++row) {
        ComponenteKit c;
        c.codComponente = componentes.valueAt(row, code).toInt();
        c.qtd = componentes.valueAt(row, qtd).toDouble();
        c.vrCompra = componentes.valueAt(row, cost).toDouble();
        c.reajuste = componentes.valueAt(row, readjustment);
        list << c;
    }
    return list;
}

QString TextoTotalKit(double valor)
{
    return QString::number(ArredondaValor(valor, 2), 'f', 2).replace(u'.', u',');
}

QString MensagemCustoZeroKit()
{
    return u8("O produto não possui valor de custo cadastrado; não é possível calcular o "
              "reajuste a partir do valor de venda!");
}

double ReajustePorValorVenda(double valorVenda, double custoCadastro)
{
    if (custoCadastro <= 0)
        throw Error(MensagemCustoZeroKit());
    return ArredondaValor((valorVenda / custoCadastro - 1) * 100, 2);
}

ProdutoKit LeProdutoKit(db::Database &db, int company, int product)
{
    ProdutoKit p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DESCRICAO, UNID, LUCRO, VR_COMPRA FROM "
                                         "CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {company, product});
    if (q.next()) {
        p.found = true;
        p.descricao = q.value(0).toString();
        p.unid = q.value(1).toString();
        p.lucro = q.value(2).toDouble();
        p.vrCompra = q.value(3).toDouble();
    }
    return p;
}

bool SegregaPedidosPorFilial(db::Database &db, int company)
{
    // Stock stands below invoicing, whose parameter reader it cannot reach.
    return db.scalar(QStringLiteral("SELECT SEGREGA_PED_FILIAL FROM NF_PARAMETROS WHERE "
                                    "COD_EMP = ?"),
                     {company})
               .toString()
               .trimmed() == QLatin1String("S");
}

bool ExibeAtualizarCustoKit(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT ATUALIZA_KIT_PRECIFICACAO FROM CE_PARAMETRO"))
               .toString()
               .trimmed() == QLatin1String("N");
}

namespace {

// The branch of the product's stock sector; null when the product has no sector.
QVariant sectorBranch(db::Database &db, int company, int product)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT S.COD_FIL FROM CE_PRODUTOS P JOIN CE_SETORESTOQUE S ON "
                       "S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET WHERE P.COD_EMP = ? AND "
                       "P.COD_PROD = ?"),
        {company, product});
    if (!q.next())
        return {};
    return q.value(0).isNull() ? QVariant(0) : q.value(0);
}

} // namespace

int FilialProdutoKit(db::Database &db, int company, int product)
{
    return sectorBranch(db, company, product).toInt();
}

int ComponenteForaDaFilialKit(db::Database &db, int company, int kit, const QList<int> &componentes)
{
    const int kitBranch = FilialProdutoKit(db, company, kit);
    for (int i = 0; i < componentes.size(); ++i) {
        const QVariant branch = sectorBranch(db, company, componentes.at(i));
        if (branch.isNull() ? kitBranch != 0 : branch.toInt() != kitBranch)
            return i;
    }
    return -1;
}

QString MensagemFilialComponentes()
{
    return u8("Os produtos da composição da árvore devem possuir um setor de estoque com a "
              "mesma filial que o produto mestre!");
}

void PesquisaKits(db::Dataset &mestre, int company, const CriterioKit *criterio)
{
    db::Database &db = *mestre.database();
    QString sql = kMestreSql;
    QVariantList params{company};
    if (criterio) {
        const QString text = criterio->texto;
        if (criterio->porCodigo) {
            bool ok = false;
            const int code = text.trimmed().toInt(&ok);
            if (criterio->semelhanca) {
                sql += QStringLiteral(" AND CAST(A.COD_PROD AS VARCHAR(20))") + db::likeOperator();
                params << db::likeContains(text.trimmed());
            } else if (ok) {
                sql += QStringLiteral(" AND A.COD_PROD = ?");
                params << code;
            } else {
                sql += QStringLiteral(" AND 1 = 0"); // no code reads as that text
            }
        } else {
            const db::Dialect &d = db.dialect();
            sql += QStringLiteral(" AND ") + d.foldExpression(QStringLiteral("P.DESCRICAO")) +
                   (criterio->semelhanca
                        ? db::likeOperator(d.foldExpression(QStringLiteral("?")))
                        : QStringLiteral(" = ") + d.foldExpression(QStringLiteral("?")));
            params << (criterio->semelhanca ? db::likeContains(text) : text);
        }
    }
    sql += QStringLiteral(" ORDER BY A.COD_PROD");
    mestre.Close();
    mestre.setSql(sql);
    mestre.setParams(params);
    mestre.Open();
}

void AbreComponentesKit(db::Dataset &componentes, int company, int kit)
{
    componentes.Close();
    if (!componentes.CachedUpdates())
        componentes.SetCachedUpdates(true);
    componentes.ParamByName(QStringLiteral("PCOD_EMP")).SetValue(company);
    componentes.ParamByName(QStringLiteral("PCOD_PROD")).SetValue(kit);
    componentes.Open();
}

void AplicaEnviaPDV(db::Dataset &componentes, const QString &flag)
{
    componentes.CheckBrowseMode();
    componentes.DisableControls();
    try {
        for (componentes.First(); !componentes.Eof(); componentes.Next()) {
            componentes.Edit();
            componentes.FieldByName(QStringLiteral("ENVIA_PDV")).SetAsString(flag);
            componentes.Post();
        }
        componentes.First();
    } catch (...) {
        componentes.EnableControls();
        throw;
    }
    componentes.EnableControls();
}

void SalvaKit(db::Database &db, db::Dataset &componentes, int company, int kit,
              const QString &enviaPdv)
{
    if (!componentes.Active() || componentes.IsEmpty())
        throw KitRecusado(KitRecusado::Motivo::SemComponentes,
                          u8("É necessário incluir no mínimo um sub-produto para o produto "
                             "mestre!"));
    const auto image = componentes.TakeImage();
    QString step = u8("Erro ao gravar os componentes do kit!");
    try {
        componentes.CheckBrowseMode();
        if (SegregaPedidosPorFilial(db, company)) {
            QList<int> codes;
            for (const ComponenteKit &c : ComponentesDoDataset(componentes))
                codes << c.codComponente;
            if (ComponenteForaDaFilialKit(db, company, kit, codes) >= 0)
                throw KitRecusado(KitRecusado::Motivo::Filial, MensagemFilialComponentes());
        }
        db::Transaction tx(db);
        // Every held row carries the final company and kit code.
        componentes.DisableControls();
        try {
            for (componentes.First(); !componentes.Eof(); componentes.Next()) {
                if (componentes.FieldByName(QStringLiteral("COD_EMP")).AsInteger() == company &&
                    componentes.FieldByName(QStringLiteral("COD_PROD")).AsInteger() == kit)
                    continue;
                componentes.Edit();
                componentes.FieldByName(QStringLiteral("COD_EMP")).SetAsInteger(company);
                componentes.FieldByName(QStringLiteral("COD_PROD")).SetAsInteger(kit);
                componentes.Post();
            }
        } catch (...) {
            componentes.EnableControls();
            throw;
        }
        componentes.EnableControls();
        AplicaEnviaPDV(componentes, enviaPdv);
        componentes.ApplyUpdates();
        step = u8("Erro ao atualizar o preço do kit!");
        SP_ERP_ALT_FINCESTAPROD(db, company, kit);
        tx.commit();
    } catch (const KitRecusado &) {
        componentes.RestoreImage(*image);
        throw;
    } catch (const std::exception &e) {
        // The transaction has rolled back: the user's changes stay held for another try.
        componentes.RestoreImage(*image);
        throw Error(step + QStringLiteral("\nMsg.Original: ") + textOf(e));
    }
}

void ExcluiKit(db::Database &db, int company, int kit)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CE_ARVOREPRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
            {company, kit});
    tx.commit();
}

SP_ERP_ALT_FINCESTAPROD_Result SP_ERP_ALT_FINCESTAPROD(db::Database &db, int PCOD_EMP,
                                                       int PCOD_PROD)
{
    db::Transaction tx(db);
    QSqlQuery q = db.exec(QStringLiteral("SELECT QTD_COMPONENTE, VR_COMPRA, REAJUSTE FROM "
                                         "CE_ARVOREPRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {PCOD_EMP, PCOD_PROD});
    bool any = false;
    double total = 0;
    while (q.next()) {
        any = true;
        total += q.value(0).toDouble() * ValorVendaComponente(q.value(1).toDouble(), q.value(2));
    }
    if (any)
        db.exec(QStringLiteral(
                    "UPDATE CE_PRODUTOS SET VR_VENDA = ? WHERE COD_EMP = ? AND COD_PROD = ?"),
                {ArredondaValor(total, 2), PCOD_EMP, PCOD_PROD});
    tx.commit();
    return {0};
}

} // namespace tarvo::stock
