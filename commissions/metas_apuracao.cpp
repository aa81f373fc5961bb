#include "commissions/metas_apuracao.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "framework/db/value_slices.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace tarvo::commissions {

namespace {

using namespace Qt::StringLiterals;

// The longest period a report walks month by month.
constexpr int kMaiorPeriodoMeses = 240;

QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return u"("_s + m.join(u","_s) + u")"_s;
}

QDateTime inicioDoDia(const QDate &dia)
{
    return QDateTime(dia, QTime(0, 0));
}

struct Meta {
    int codigo = 0;
    int filial = 0;
    int vendedor = 0;
    int dimensao = 0;
    int mercadoria = 0; // 0: none
    QString mesAno;
    QDate primeiro; // of the goal's month
    double rs = 0;
    double qtd = 0;
    int pedidos = 0;
    int clientes = 0;
    int diasUteis = 0;
    QString filialNome;
    QString vendedorNome;
};

struct Realizado {
    std::int64_t centavos = 0;
    std::int64_t milesimos = 0;
    int pedidos = 0;
    int clientes = 0;
};

QList<int> tiposDaMeta(db::Database &db, TipoMetaVenda tipo, int empresa, int meta)
{
    QSqlQuery q = db.exec(u"SELECT TIPO_MOVTO FROM %1 WHERE COD_EMP = ? AND COD_META = ?"_s.arg(
                              TabelaTiposMovimentoMeta(tipo)),
                          {empresa, meta});
    QList<int> tipos;
    while (q.next())
        tipos << q.value(0).toInt();
    return tipos;
}

// The items of the orders found: the orders drive the join (a CROSS JOIN keeps SQLite from
// starting at the items), each order's items read by its key.
QString itensDosPedidos()
{
    return u" AND I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"_s;
}

// What the seller's goal's orders reached between `de` and `ate` (both included).
Realizado realizado(db::Database &db, int empresa, const Meta &m, const QDate &de,
                    const QDate &ate, bool porEntrega)
{
    Realizado r;
    const QList<int> tipos = tiposDaMeta(db, TipoMetaVenda::Vendedor, empresa, m.codigo);
    if (tipos.isEmpty() || de > ate)
        return r;
    const QString data = porEntrega ? u"P.DT_ENTREGA"_s : u"P.DATA"_s;
    const QString onde =
        u" WHERE P.COD_EMP = ? AND P.COD_VEND = ? AND P.COD_DIV = ? AND %1 >= ? AND"
        " %1 < ? AND COALESCE(P.SITUACAO, '') <> 'C' AND P.TIPO_MOVTO IN "_s.arg(data) +
        marcas(tipos.size());
    QVariantList valores{empresa, m.vendedor, m.filial, inicioDoDia(de),
                         inicioDoDia(ate.addDays(1))};
    for (const int t : tipos)
        valores << t;
    QSqlQuery pedidos = db.exec(u"SELECT P.COD_CLI, P.VR_PEDIDO FROM PV_PEDIDO P"_s + onde, valores);
    QSet<int> clientes;
    while (pedidos.next()) {
        ++r.pedidos;
        clientes.insert(pedidos.value(0).toInt());
        r.centavos += EmCentavos(pedidos.value(1).toDouble());
    }
    r.clientes = int(clientes.size());
    r.milesimos = std::llround(
        ArredondaValor(db.scalar(u"SELECT SUM(I.QTD) FROM PV_PEDIDO P CROSS JOIN PV_PED_ITEM I"_s +
                                     onde + itensDosPedidos(),
                                 valores)
                           .toDouble(),
                       3) *
        1000.0);
    return r;
}

// What the maker or class goals' orders reached between `de` and `ate` (both included). The
// goals of one seller, branch and set of movement types share one read of those orders, summed
// by maker or class (and merchandise, for the goals that name one), kept for the next goal
// that needs it: a month of goals per maker would otherwise reread the seller's month per goal.
class RealizadoDimensoes {
public:
    RealizadoDimensoes(db::Database &db, TipoMetaVenda tipo, int empresa, const QList<Meta> &metas,
                       const QDate &de, const QDate &ate)
        : db_(db), tipo_(tipo), empresa_(empresa), de_(de), ate_(ate)
    {
        QList<int> codigos;
        for (const Meta &m : metas)
            codigos << m.codigo;
        db::forEachSlice(codigos, [&](const QString &marcadores, const QVariantList &lote) {
            QSqlQuery q = db_.exec(
                u"SELECT COD_META, TIPO_MOVTO FROM %1 WHERE COD_EMP = ? AND COD_META IN (%2)"_s
                    .arg(TabelaTiposMovimentoMeta(tipo_), marcadores),
                QVariantList{empresa_} + lote);
            while (q.next())
                tipos_[q.value(0).toInt()] << q.value(1).toInt();
        });
        for (QList<int> &t : tipos_)
            std::sort(t.begin(), t.end());
    }

    Realizado de(const Meta &m)
    {
        const QList<int> tipos = tipos_.value(m.codigo);
        if (tipos.isEmpty() || de_ > ate_)
            return {};
        QStringList nomes;
        for (const int t : tipos)
            nomes << QString::number(t);
        const bool porGrupo = m.mercadoria > 0;
        const Chave chave{m.vendedor, m.filial, nomes.join(u','), porGrupo};
        auto leitura = leituras_.find(chave);
        if (leitura == leituras_.end())
            leitura = leituras_.emplace(chave, le(m, tipos, porGrupo)).first;
        return leitura->second.value({m.dimensao, porGrupo ? m.mercadoria : 0});
    }

private:
    using Chave = std::tuple<int, int, QString, bool>;
    using Somas = QHash<std::pair<int, int>, Realizado>;

    Somas le(const Meta &m, const QList<int> &tipos, bool porGrupo)
    {
        const QString dimensao =
            tipo_ == TipoMetaVenda::Fabricante ? u"PR.FABRICANTE"_s : u"PR.CLASSE"_s;
        const QString sql =
            u"SELECT %1, %2, SUM(I.QTD), SUM(I.VR_TOTAL) FROM PV_PEDIDO P CROSS JOIN"
            " PV_PED_ITEM I INNER JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND"
            " PR.COD_PROD = "_s.arg(dimensao, porGrupo ? u"PR.GRUPO"_s : u"0"_s) +
            db_.dialect().integerCode(u"I.COD_PROD"_s) +
            u" WHERE P.COD_EMP = ? AND P.COD_VEND = ? AND P.COD_DIV = ? AND P.DATA >= ? AND"
            " P.DATA < ? AND COALESCE(P.SITUACAO, '') <> 'C' AND P.TIPO_MOVTO IN "_s +
            marcas(tipos.size()) + u" AND %1 IS NOT NULL"_s.arg(dimensao) + itensDosPedidos() +
            (porGrupo ? u" AND PR.GRUPO IS NOT NULL GROUP BY %1, PR.GRUPO"_s.arg(dimensao)
                      : u" GROUP BY %1"_s.arg(dimensao));
        QVariantList valores{empresa_, m.vendedor, m.filial, inicioDoDia(de_),
                             inicioDoDia(ate_.addDays(1))};
        for (const int t : tipos)
            valores << t;
        Somas somas;
        QSqlQuery q = db_.exec(sql, valores);
        while (q.next()) {
            Realizado r;
            r.milesimos = std::llround(ArredondaValor(q.value(2).toDouble(), 3) * 1000.0);
            r.centavos = EmCentavos(q.value(3).toDouble());
            somas.insert({q.value(0).toInt(), q.value(1).toInt()}, r);
        }
        return somas;
    }

    db::Database &db_;
    TipoMetaVenda tipo_;
    int empresa_;
    QDate de_;
    QDate ate_;
    QHash<int, QList<int>> tipos_;
    std::map<Chave, Somas> leituras_;
};

bool lePeriodo(const QString &mesAno, QDate &primeiro)
{
    const QString t = mesAno.trimmed();
    if (t.size() != 7)
        return false;
    primeiro = QDate(t.mid(3, 4).toInt(), t.left(2).toInt(), 1);
    return primeiro.isValid();
}

double porDia(double falta, int restantes, int decimais)
{
    return restantes <= 0 || falta <= 0 ? 0.0 : ArredondaValor(falta / restantes, decimais);
}

double tendencia(double feito, int uteis, int restantes)
{
    const int corridos = uteis - restantes;
    return corridos <= 0 ? 0.0 : ArredondaValor(feito / corridos * uteis, 2);
}

QList<Meta> metasVendedor(db::Database &db, const SP_ERP_CONS_META_VENDEDOR_Params &p,
                          const QStringList &meses)
{
    QString sql = u"SELECT M.COD_META, M.COD_DIV, M.COD_VEND, M.MES_ANO, M.META_RS, M.META_QTD,"
                  " M.META_PEDIDOS, M.META_POSIT, M.DIAS_UTEIS, D.RAZAO_SOCIAL, V.NOME"
                  " FROM VD_META_VENDEDOR M LEFT JOIN TDIVISAO D ON D.COD_EMP = M.COD_EMP AND"
                  " D.COD_DIV = M.COD_DIV LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = M.COD_EMP AND"
                  " V.COD_VEND = M.COD_VEND WHERE M.COD_EMP = ? AND M.MES_ANO IN "_s +
                  marcas(meses.size());
    QVariantList valores{p.PCOD_EMP};
    for (const QString &mes : meses)
        valores << mes;
    if (p.PCOD_DIV != 0) {
        sql += u" AND M.COD_DIV = ?"_s;
        valores << p.PCOD_DIV;
    }
    QList<int> vendedores = p.PCOD_VEND;
    vendedores.removeAll(0);
    if (!vendedores.isEmpty()) {
        sql += u" AND M.COD_VEND IN "_s + marcas(vendedores.size());
        for (const int v : vendedores)
            valores << v;
    }
    if (p.PHAB_VIS_SUP.trimmed() == u"S") {
        sql += u" AND V.COD_SUP_VDA IN (SELECT S.COD_SUPVDA FROM TUSUARIOS_VISSUPER S WHERE"
               " S.COD_EMP = M.COD_EMP AND S.COD_USER = ?)"_s;
        valores << p.PCOD_USER;
    }
    QSqlQuery q = db.exec(sql, valores);
    QList<Meta> metas;
    while (q.next()) {
        Meta m;
        m.codigo = q.value(0).toInt();
        m.filial = q.value(1).toInt();
        m.vendedor = q.value(2).toInt();
        m.mesAno = q.value(3).toString().trimmed();
        m.rs = q.value(4).toDouble();
        m.qtd = q.value(5).toDouble();
        m.pedidos = q.value(6).toInt();
        m.clientes = q.value(7).toInt();
        m.diasUteis = q.value(8).toInt();
        m.filialNome = q.value(9).toString();
        m.vendedorNome = q.value(10).toString();
        if (lePeriodo(m.mesAno, m.primeiro))
            metas << m;
    }
    std::sort(metas.begin(), metas.end(), [](const Meta &a, const Meta &b) {
        return std::tie(a.filial, a.primeiro, a.vendedorNome, a.codigo) <
               std::tie(b.filial, b.primeiro, b.vendedorNome, b.codigo);
    });
    return metas;
}

} // namespace

double PercentualFaturado(double faturado, double meta)
{
    if (ArredondaValor(meta, 3) == 0)
        return 0;
    return ArredondaValor(faturado / meta * 100.0, 2);
}

db::RowSet SP_ERP_CONS_META_VENDEDOR(db::Database &db, const SP_ERP_CONS_META_VENDEDOR_Params &p)
{
    db::RowSet r;
    r.columns = QStringList{u"COD_DIV"_s, u"FILIAL"_s,   u"NOME"_s,     u"DIAS_RESTANTES"_s,
                            u"MES"_s,     u"ANO"_s,      u"FATURADO"_s, u"META"_s,
                            u"PERC_FAT"_s, u"OBJ_DIARIO"_s, u"TEND"_s};
    if (!p.PDT_INICIAL.isValid() || !p.PDT_FINAL.isValid() || p.PDT_INICIAL > p.PDT_FINAL)
        return r;
    QStringList meses;
    for (QDate m(p.PDT_INICIAL.year(), p.PDT_INICIAL.month(), 1); m <= p.PDT_FINAL;
         m = m.addMonths(1)) {
        if (meses.size() == kMaiorPeriodoMeses)
            throw Error(u"O período não pode passar de %1 meses."_s.arg(kMaiorPeriodoMeses));
        meses << m.toString(u"MM/yyyy"_s);
    }
    for (const Meta &m : metasVendedor(db, p, meses)) {
        const QDate de = std::max(m.primeiro, p.PDT_INICIAL);
        const QDate ate = std::min(m.primeiro.addMonths(1).addDays(-1), p.PDT_FINAL);
        const Realizado feito =
            realizado(db, p.PCOD_EMP, m, de, ate, p.PDATA == 1);
        double faturado = 0;
        double meta = 0;
        int decimais = 2;
        switch (p.PMETA) {
        case 1:
            faturado = double(feito.milesimos) / 1000.0, meta = m.qtd, decimais = 3;
            break;
        case 2:
            faturado = feito.pedidos, meta = m.pedidos, decimais = 0;
            break;
        case 3:
            faturado = feito.clientes, meta = m.clientes, decimais = 0;
            break;
        default:
            faturado = double(feito.centavos) / 100.0, meta = m.rs;
            break;
        }
        const int restantes = std::max(m.diasUteis - p.PDIAS_CORRIDOS, 0);
        r.rows << QVariantList{m.filial,
                               m.filialNome,
                               m.vendedorNome,
                               restantes,
                               m.mesAno.left(2),
                               m.primeiro.year(),
                               faturado,
                               meta,
                               PercentualFaturado(faturado, meta),
                               porDia(ArredondaValor(meta - faturado, decimais), restantes, 2),
                               tendencia(faturado, m.diasUteis, restantes)};
    }
    return r;
}

namespace {

TipoMetaVenda tipoPda(int tipo)
{
    return tipo == 1 ? TipoMetaVenda::Classe
           : tipo == 2 ? TipoMetaVenda::Fabricante
                       : TipoMetaVenda::Vendedor;
}

// The goals of the period that the processing's filters select.
QString filtroProcessamento(TipoMetaVenda tipo, int empresa, const ProcessamentoMetaPda &p,
                            bool comMercadoria, QVariantList &valores,
                            const QString &colunaDimensao = QString())
{
    QString onde = u" WHERE COD_EMP = ? AND MES_ANO = ?"_s;
    valores = {empresa, p.mesAno.trimmed()};
    const auto filtra = [&](const QString &coluna, int valor) {
        if (valor == 0)
            return;
        onde += u" AND %1 = ?"_s.arg(coluna);
        valores << valor;
    };
    filtra(u"COD_DIV"_s, p.filial);
    filtra(u"COD_VEND"_s, p.vendedor);
    if (tipo != TipoMetaVenda::Vendedor) {
        filtra(colunaDimensao.isEmpty() ? ColunaDimensaoMeta(tipo) : colunaDimensao, p.dimensao);
        const QString merc = p.mercadoria.trimmed();
        if (comMercadoria && !merc.isEmpty() && merc.toInt() != 0) {
            onde += u" AND COD_MERC = ?"_s;
            valores << merc.toInt();
        }
    }
    return onde;
}

int processa(db::Database &db, int empresa, const ProcessamentoMetaPda &p, const QDate &inicio,
             const QDate &fim, jobs::JobControl *controle)
{
    const TipoMetaVenda tipo = tipoPda(p.tipo);
    const bool dimensao = tipo != TipoMetaVenda::Vendedor;
    const int corridos = p.diasCorridos.value_or(0);
    int escritas = 0;
    db::runWithRetries(db, [&] {
        escritas = 0;
        db::Transaction tx(db);
        QVariantList valores;
        const QString onde = filtroProcessamento(tipo, empresa, p, true, valores);
        QSqlQuery q = db.exec(
            u"SELECT COD_META, COD_DIV, COD_VEND, META_RS, META_QTD, DIAS_UTEIS, %1, %2 FROM %3"_s
                    .arg(dimensao ? ColunaDimensaoMeta(tipo) : u"0"_s,
                         dimensao ? u"COD_MERC"_s : u"0"_s, TabelaMeta(tipo)) +
                onde,
            valores);
        QList<Meta> metas;
        while (q.next()) {
            Meta m;
            m.codigo = q.value(0).toInt();
            m.filial = q.value(1).toInt();
            m.vendedor = q.value(2).toInt();
            m.rs = q.value(3).toDouble();
            m.qtd = q.value(4).toDouble();
            m.diasUteis = q.value(5).toInt();
            m.dimensao = q.value(6).toInt();
            m.mercadoria = q.value(7).toInt();
            metas << m;
        }
        // The rows of the same selection, processed before, go first.
        QVariantList valoresApaga;
        const QString apaga =
            filtroProcessamento(tipo, empresa, p, true, valoresApaga, u"COD_DIMENSAO"_s);
        db.exec(u"DELETE FROM VD_META_PDA"_s + apaga + u" AND TIPO_META = ?"_s,
                valoresApaga << p.tipo);
        const QDateTime posicao = db::DataHoraServidor(db);
        std::optional<RealizadoDimensoes> somas;
        if (dimensao)
            somas.emplace(db, tipo, empresa, metas, inicio, fim);
        if (controle)
            controle->setMaximum(int(metas.size()));
        for (const Meta &m : metas) {
            if (controle) {
                controle->checkCancel();
                controle->advance();
            }
            const Realizado feito =
                somas ? somas->de(m) : realizado(db, empresa, m, inicio, fim, false);
            const double valor = double(feito.centavos) / 100.0;
            const double qtd = double(feito.milesimos) / 1000.0;
            const int restantes = std::max(m.diasUteis - corridos, 0);
            db.exec(u"INSERT INTO VD_META_PDA (COD_EMP, TIPO_META, COD_VEND, MES_ANO, COD_DIV,"
                    " COD_DIMENSAO, COD_MERC, META_RS, META_QTD, ACUMVMES, ACUMQMES, DIAS_UTEIS,"
                    " DIAS_RESTANTES, OBJETIVOVDIARIO, OBJETIVOQDIARIO, DATAPOSICAO) VALUES"
                    " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {empresa, p.tipo, m.vendedor, p.mesAno.trimmed(), m.filial, m.dimensao,
                     m.mercadoria, m.rs, m.qtd, valor, qtd, m.diasUteis, restantes,
                     porDia(ArredondaValor(m.rs - valor, 2), restantes, 2),
                     porDia(ArredondaValor(m.qtd - qtd, 3), restantes, 3), posicao});
            ++escritas;
        }
        tx.commit();
    });
    return escritas;
}

} // namespace

std::optional<RecusaMeta> ValidaProcessamentoMetaPda(db::Database &db, int empresa,
                                                     const ProcessamentoMetaPda &p)
{
    const QString t = p.mesAno.trimmed();
    if (t.size() != 7)
        return RecusaMeta{u"Informe o Mês e Ano para o processamento da cópia de metas."_s,
                          u"MesAno"_s};
    if (auto r = ConfereMesAno(t))
        return r;
    if (!p.diasCorridos)
        return RecusaMeta{u"Informe os dias corridos."_s, u"DiasCorridos"_s};
    const TipoMetaVenda tipo = tipoPda(p.tipo);
    QVariantList valores;
    const QString onde = filtroProcessamento(tipo, empresa, p, false, valores);
    QSqlQuery q = db.exec(u"SELECT COD_VEND, DIAS_UTEIS FROM %1"_s.arg(TabelaMeta(tipo)) + onde,
                          valores);
    bool alguma = false;
    while (q.next()) {
        alguma = true;
        if (q.value(1).toInt() == 0)
            return RecusaMeta{u"Informe a quantidade de dias úteis no cadastro das metas antes"
                              " de processar!"_s,
                              u"MesAno"_s};
    }
    if (!alguma)
        return RecusaMeta{u"Não há metas cadastradas com estes parâmetros!"_s, u"MesAno"_s};
    return std::nullopt;
}

int SP_PDA_PROCESSA_META_VENDEDOR(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                  const QString &PMES_ANO, int PCOD_VEND, int PDIAS_CORRIDOS,
                                  const QDate &PDT_INICIAL, const QDate &PDT_FINAL,
                                  jobs::JobControl *controle)
{
    ProcessamentoMetaPda p;
    p.tipo = 0;
    p.filial = PCOD_DIV;
    p.vendedor = PCOD_VEND;
    p.mesAno = PMES_ANO;
    p.diasCorridos = PDIAS_CORRIDOS;
    return processa(db, PCOD_EMP, p, PDT_INICIAL, PDT_FINAL, controle);
}

int PRC_PDA_PROCESSA_META_VENDEDOR_FABRIC(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          const QString &PMES_ANO, int PCOD_VEND, int PCOD_FABRIC,
                                          const QString &PCOD_MERC, int PDIAS_CORRIDOS,
                                          const QDate &PDT_INICIAL, const QDate &PDT_FINAL,
                                          jobs::JobControl *controle)
{
    ProcessamentoMetaPda p;
    p.tipo = 2;
    p.filial = PCOD_DIV;
    p.vendedor = PCOD_VEND;
    p.dimensao = PCOD_FABRIC;
    p.mercadoria = PCOD_MERC;
    p.mesAno = PMES_ANO;
    p.diasCorridos = PDIAS_CORRIDOS;
    return processa(db, PCOD_EMP, p, PDT_INICIAL, PDT_FINAL, controle);
}

int PRC_PDA_PROCESSA_META_VENDEDOR_CLASSE(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          const QString &PMES_ANO, int PCOD_VEND,
                                          int PCOD_CLASSE, const QString &PCOD_MERC,
                                          int PDIAS_CORRIDOS, const QDate &PDT_INICIAL,
                                          const QDate &PDT_FINAL, jobs::JobControl *controle)
{
    ProcessamentoMetaPda p;
    p.tipo = 1;
    p.filial = PCOD_DIV;
    p.vendedor = PCOD_VEND;
    p.dimensao = PCOD_CLASSE;
    p.mercadoria = PCOD_MERC;
    p.mesAno = PMES_ANO;
    p.diasCorridos = PDIAS_CORRIDOS;
    return processa(db, PCOD_EMP, p, PDT_INICIAL, PDT_FINAL, controle);
}

std::optional<RecusaMeta> ProcessaMetasPda(db::Database &db, int empresa,
                                           const ProcessamentoMetaPda &p)
{
    if (auto r = ValidaProcessamentoMetaPda(db, empresa, p))
        return r;
    QDate primeiro;
    lePeriodo(p.mesAno, primeiro);
    const QDate ultimo = primeiro.addMonths(1).addDays(-1);
    jobs::Job job;
    job.titulo = u"Processamento de Metas"_s;
    job.banco = &db;
    job.trabalho = [&](db::Database &conexao, jobs::JobControl &controle) {
        controle.setStatus(p.tipo == 0   ? u"Processando Meta Vendedor..."_s
                           : p.tipo == 1 ? u"Processando Meta Vendedor x Classe..."_s
                                         : u"Processando Meta Vendedor x Fabricante..."_s);
        switch (p.tipo) {
        case 1:
            PRC_PDA_PROCESSA_META_VENDEDOR_CLASSE(conexao, empresa, p.filial, p.mesAno,
                                                  p.vendedor, p.dimensao, p.mercadoria,
                                                  *p.diasCorridos, primeiro, ultimo, &controle);
            break;
        case 2:
            PRC_PDA_PROCESSA_META_VENDEDOR_FABRIC(conexao, empresa, p.filial, p.mesAno,
                                                  p.vendedor, p.dimensao, p.mercadoria,
                                                  *p.diasCorridos, primeiro, ultimo, &controle);
            break;
        default:
            SP_PDA_PROCESSA_META_VENDEDOR(conexao, empresa, p.filial, p.mesAno, p.vendedor,
                                          *p.diasCorridos, primeiro, ultimo, &controle);
            break;
        }
    };
    const jobs::JobOutcome o = jobs::runJob(job);
    if (o.cancelado())
        throw Error(u"Processamento de metas cancelado."_s);
    if (o.falhou())
        throw Error(o.mensagem);
    return std::nullopt;
}

} // namespace tarvo::commissions
