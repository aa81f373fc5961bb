#include "purchasing/atualizacao_estoque_min_max.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

void PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX(db::Database &db,
                                       const PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_DIV;
    const int produto = args.PCOD_PROD;
    const bool minimo = args.PPROC_EST_MIN == u"S"_s;
    const bool maximo = args.PPROC_EST_MAX == u"S"_s;
    const int diasMin = args.PDIAS_EST_MIN;
    const int diasMax = args.PDIAS_EST_MAX;
    const QDate ini = args.PDT_INI, fim = args.PDT_FIM;
    const bool zera = args.PZERA_EST == u"S"_s;
    const bool inteiro = args.PTRUNC_VAL == u"S"_s;
    db::Transaction tx(db);
    const int dias = std::max<qint64>(1, ini.daysTo(fim));

    QList<int> filiais;
    if (filial != 0) {
        filiais << filial;
    } else {
        QSqlQuery q = db.exec(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                              {empresa});
        while (q.next())
            filiais << q.value(0).toInt();
    }
    // The product's exits by its key: the branch leads no index, so that no index of the branch's
    // dates reads all of the branch's movements in the period instead.
    const QString exitsSql =
        u"SELECT COALESCE(SUM(QTD_FISICO), 0) FROM CE_MOVIMENTO_ESTOQUE WHERE "
        "COD_EMP = ? AND COD_PROD = ? AND "_s +
        db::columnLeadingNoIndex(db, u"COD_FIL"_s) +
        u" = ? AND DT_MOVIMENTO >= ? AND DT_MOVIMENTO < ? AND QTD_FISICO < 0"_s;
    for (int f : filiais) {
        const double saidas =
            -db.scalar(exitsSql,
                       {empresa, produto, f, QDateTime(ini, QTime(0, 0)),
                        QDateTime(fim.addDays(1), QTime(0, 0))})
                 .toDouble();
        if (saidas <= 0 && !zera)
            continue;
        const auto valor = [&](int d) {
            const double v = saidas > 0 ? saidas / dias * d : 0;
            return inteiro ? std::trunc(v) : std::round(v * 1000) / 1000;
        };
        if (db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND "
                      "COD_FIL = ? AND COD_PROD = ?"_s,
                      {empresa, f, produto})
                .toInt() == 0)
            db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD) "
                    "VALUES (?, ?, ?)"_s,
                    {empresa, f, produto});
        if (minimo)
            db.exec(u"UPDATE CE_PRODUTOS_FILIAL SET EST_MIN = ? WHERE COD_EMP = ? AND "
                    "COD_FIL = ? AND COD_PROD = ?"_s,
                    {valor(diasMin), empresa, f, produto});
        if (maximo)
            db.exec(u"UPDATE CE_PRODUTOS_FILIAL SET EST_MAX = ? WHERE COD_EMP = ? AND "
                    "COD_FIL = ? AND COD_PROD = ?"_s,
                    {valor(diasMax), empresa, f, produto});
    }
    tx.commit();
}

std::optional<RecusaEstoqueMinMax> ValidaEstoqueMinMax(const ParametrosEstoqueMinMax &p)
{
    using C = CampoEstoqueMinMax;
    if (p.fim < p.inicio)
        return RecusaEstoqueMinMax{u"A data inicial não pode ser maior que a final!"_s,
                                   C::DataFinal};
    if (!p.processaMinimo && !p.processaMaximo)
        return RecusaEstoqueMinMax{
            u"Informe ao menos um estoque a ser processado (mínimo ou máximo)!"_s, C::Nenhum};
    if (p.processaMinimo && p.diasMinimo.trimmed().isEmpty())
        return RecusaEstoqueMinMax{u"Informe os Dias de Estoque Mínimo"_s, C::DiasMinimo};
    if (p.processaMaximo && p.diasMaximo.trimmed().isEmpty())
        return RecusaEstoqueMinMax{u"Informe os Dias de Estoque Máximo"_s, C::DiasMaximo};
    if (p.processaMinimo && p.processaMaximo &&
        p.diasMaximo.trimmed().toInt() < p.diasMinimo.trimmed().toInt())
        return RecusaEstoqueMinMax{u"A quantidade de dias para estoque mínimo não pode ser maior "
                                   "que a quantidade de dias para o estoque máximo!"_s,
                                   C::DiasMinimo};
    return std::nullopt;
}

QString assuntoEstoqueMinMax(const ParametrosEstoqueMinMax &p)
{
    if (p.processaMinimo && p.processaMaximo)
        return u"os estoques mínimo e máximo"_s;
    return p.processaMinimo ? u"o estoque mínimo"_s : u"o estoque máximo"_s;
}

QString confirmacaoEstoqueMinMax(const ParametrosEstoqueMinMax &p)
{
    return u"Esta operação atualizará "_s + assuntoEstoqueMinMax(p) + u" de todos\r"_s +
           (p.filial != 0 ? u"os produtos na filial selecionada. Deseja continuar?"_s
                          : u"os produtos em todas as filiais. Deseja continuar?"_s);
}

QList<int> ProdutosEstoqueMinMax(db::Database &db, int empresa, const ParametrosEstoqueMinMax &p)
{
    QString sql = u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (p.selecao == SelecaoProdutos::Produto && !p.produto.trimmed().isEmpty()) {
        // The display code: the product's own code text, else its internal code.
        sql += u" AND (COD_PROD_STRING = ? OR (COD_PROD_STRING IS NULL AND COD_PROD = ?))"_s;
        bool ok = false;
        const int codigo = p.produto.trimmed().toInt(&ok);
        params << p.produto.trimmed() << (ok ? codigo : -1);
    } else if (p.selecao != SelecaoProdutos::Produto && p.codigoGrupo != 0) {
        sql += p.selecao == SelecaoProdutos::Classe       ? u" AND CLASSE = ?"_s
               : p.selecao == SelecaoProdutos::Fabricante ? u" AND FABRICANTE = ?"_s
                                                          : u" AND COD_SET = ?"_s;
        params << p.codigoGrupo;
    }
    QList<int> out;
    QSqlQuery q = db.exec(sql + u" ORDER BY COD_PROD"_s, params);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

void ProcessaEstoquesMinMax(db::Database &db, int empresa, const ParametrosEstoqueMinMax &p,
                            const QList<int> &produtos, const std::function<void()> &avanca)
{
    PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX_Args args{
        .PCOD_EMP = empresa,
        .PCOD_DIV = p.filial,
        .PPROC_EST_MIN = p.processaMinimo ? u"S"_s : u"N"_s,
        .PPROC_EST_MAX = p.processaMaximo ? u"S"_s : u"N"_s,
        .PDIAS_EST_MIN = p.processaMinimo ? p.diasMinimo.trimmed().toInt() : 0,
        .PDIAS_EST_MAX = p.processaMaximo ? p.diasMaximo.trimmed().toInt() : 0,
        .PDT_INI = p.inicio,
        .PDT_FIM = p.fim,
        .PZERA_EST = p.zeraSemMovimento ? u"S"_s : u"N"_s,
        .PTRUNC_VAL = p.valorInteiro ? u"S"_s : u"N"_s};
    for (int produto : produtos) {
        try {
            // One commit per product: a stopped pass keeps what it did and can be run again.
            db::Transaction tx(db);
            args.PCOD_PROD = produto;
            PRC_ERP_ATUALIZA_ESTOQUES_MIN_MAX(db, args);
            tx.commit();
        } catch (const std::exception &e) {
            throw Error(u"Erro ao processar "_s + assuntoEstoqueMinMax(p) + u" do produto "_s +
                        QString::number(produto) + u"!\r Msg.Original: "_s +
                        QString::fromUtf8(e.what()));
        }
        if (avanca)
            avanca();
    }
}

jobs::JobOutcome ExecutaEstoquesMinMax(db::Database &db, int empresa,
                                       const ParametrosEstoqueMinMax &p, const QList<int> &produtos,
                                       const std::function<void()> &avanca)
{
    jobs::Job job;
    job.titulo = u"Atualização de Estoques Mínimo/Máximo"_s;
    job.banco = &db;
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        controle.setStatus(u"Processando estoque(s)..."_s);
        controle.setMaximum(int(produtos.size()));
        int feitos = 0;
        ProcessaEstoquesMinMax(banco, empresa, p, produtos, [&] {
            controle.advance();
            if (avanca)
                avanca();
            // A cancel asked during the last product leaves the pass whole.
            if (++feitos < produtos.size())
                controle.checkCancel();
        });
    };
    return jobs::runJob(job);
}

} // namespace tarvo::purchasing
