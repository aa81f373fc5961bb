/*
 * Carries goals of earlier months into a target month as new rows of the same kind's table.
 * CopiaMetas runs ExecutaCopiaMetas as a job on the job's own connection; that one reads the goals
 * matching the filters, latest period first, and the keys the target month already has, then walks
 * the list and writes through insere. The set of keys is the shared state: it starts with the
 * goals present and grows with each goal tried, so a key is tried once per run. The copy does not
 * call ValidaCopiaMetas, so the target period must have passed it beforehand.
 */
#include "commissions/metas_copia.h"

#include "framework/app/job_runner.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::commissions {

namespace {

using namespace Qt::StringLiterals;

// One goal read from the kind's table. The nullable columns stay QVariant so that a NULL is not
// turned into 0 on its way to the copy; ano and mes are mesAno parsed, for sorting and comparing.
struct Candidata {
    int codigo = 0;
    int filial = 0;
    int vendedor = 0;
    int dimensao = 0;
    QVariant mercadoria; // null: none (products, general goals)
    QVariant diasUteis;
    QString tipoMeta;
    QString mesAno;
    double rs = 0;
    double qtd = 0;
    int ano = 0;
    int mes = 0;
};

// Tells the kinds whose tables have COD_MERC, DIAS_UTEIS and TIPO_META. The SELECT lists, the keys
// and the insert all depend on this one answer, so they must keep asking it here.
bool emDoisNiveis(TipoMetaVenda tipo)
{
    return tipo == TipoMetaVenda::Fabricante || tipo == TipoMetaVenda::Classe;
}

// "MM/YYYY" as year and month; false for any other text.
bool lePeriodo(const QString &texto, int &ano, int &mes)
{
    // The month is the first two characters and the year the four after the separator: "03/2024"
    // gives mes 3 and ano 2024.
    const QString t = texto.trimmed();
    bool okMes = false;
    bool okAno = false;
    mes = t.left(2).toInt(&okMes);
    ano = t.mid(3, 4).toInt(&okAno);
    return t.size() == 7 && okMes && okAno && mes >= 1 && mes <= 12;
}

// Identity of a goal within a month. Branch 1, seller 7, maker 30 gives "1|7|30|-" for a general
// goal and "1|7|30|5" for merchandise 5; the dash keeps a NULL merchandise apart from code 0.
// Candidates and goals present must both be keyed here, or the duplicate check would miss.
QString chave(TipoMetaVenda tipo, int filial, int vendedor, int dimensao, const QVariant &merc)
{
    return u"%1|%2|%3|%4"_s.arg(filial).arg(vendedor).arg(dimensao).arg(
        emDoisNiveis(tipo) && !merc.isNull() ? merc.toString() : u"-"_s);
}

// The filters' condition on the kind's table, every value bound.
QString condicao(const ParametrosCopiaMetas &p, int empresa, QVariantList &valores)
{
    QString sql = u" WHERE COD_EMP = ?"_s;
    valores = {empresa};
    // Adds the condition and its value together, so placeholders and values stay in the same
    // order. A filter of 0 adds nothing.
    const auto filtra = [&](const QString &coluna, int valor) {
        if (valor == 0)
            return;
        sql += u" AND %1 = ?"_s.arg(coluna);
        valores << valor;
    };
    filtra(u"COD_DIV"_s, p.filial);
    filtra(u"COD_VEND"_s, p.vendedor);
    // Products filter by p.produto and ignore p.dimensao and p.mercadoria. For makers and classes,
    // merchandise 0 lets through both the general goals and those per merchandise.
    if (p.tipo == TipoMetaVenda::Produto) {
        filtra(u"COD_PROD"_s, p.produto);
    } else {
        filtra(u"COD_MERC"_s, p.mercadoria);
        filtra(ColunaDimensaoMeta(p.tipo), p.dimensao);
    }
    return sql;
}

// Reads the matching goals of every period, the target month and later ones included; the caller
// skips those.
QList<Candidata> leCandidatas(db::Database &db, int empresa, const ParametrosCopiaMetas &p)
{
    QVariantList valores;
    const QString onde = condicao(p, empresa, valores);
    // Columns 7 to 9 exist in the result just for makers and classes, which is why the loop reads
    // them under the same test.
    const QString extra = emDoisNiveis(p.tipo) ? u", COD_MERC, DIAS_UTEIS, TIPO_META"_s
                                               : QString();
    QSqlQuery q = db.exec(u"SELECT COD_META, COD_DIV, COD_VEND, %1, MES_ANO, META_RS, META_QTD%2"
                          " FROM %3"_s.arg(ColunaDimensaoMeta(p.tipo), extra,
                                           TabelaMeta(p.tipo)) +
                              onde,
                          valores);
    QList<Candidata> lista;
    while (q.next()) {
        Candidata c;
        c.codigo = q.value(0).toInt();
        c.filial = q.value(1).toInt();
        c.vendedor = q.value(2).toInt();
        c.dimensao = q.value(3).toInt();
        c.mesAno = q.value(4).toString().trimmed();
        c.rs = q.value(5).toDouble();
        c.qtd = q.value(6).toDouble();
        if (emDoisNiveis(p.tipo)) {
            c.mercadoria = q.value(7);
            c.diasUteis = q.value(8);
            c.tipoMeta = q.value(9).toString();
        }
        // A goal whose MES_ANO is not a valid period is left out, since it could not be placed
        // before or after the target.
        if (lePeriodo(c.mesAno, c.ano, c.mes))
            lista << c;
    }
    // The latest period first, so the latest earlier month of a key is the one copied.
    std::stable_sort(lista.begin(), lista.end(), [](const Candidata &a, const Candidata &b) {
        if (a.ano != b.ano)
            return a.ano > b.ano;
        if (a.mes != b.mes)
            return a.mes > b.mes;
        // Within one month the lower code goes first, so of two goals with the same key the older
        // code is the one copied.
        return a.codigo < b.codigo;
    });
    return lista;
}

// The keys that already have a goal in the target month: one query for the whole run.
QSet<QString> presentes(db::Database &db, int empresa, const ParametrosCopiaMetas &p)
{
    // The branch, seller and dimension filters are not applied here; the extra keys are harmless,
    // as no candidate asks for them.
    const QString merc = emDoisNiveis(p.tipo) ? u", COD_MERC"_s : QString();
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_VEND, %1%2 FROM %3 WHERE COD_EMP = ? AND"
                          " MES_ANO = ?"_s.arg(ColunaDimensaoMeta(p.tipo), merc,
                                               TabelaMeta(p.tipo)),
                          {empresa, p.mesAno.trimmed()});
    QSet<QString> chaves;
    while (q.next())
        chaves.insert(chave(p.tipo, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                            emDoisNiveis(p.tipo) ? q.value(3) : QVariant()));
    return chaves;
}

// Middle piece of the failure text, with its own spaces: seller 7 and maker 30 read "Vendedor: 7 e
// Fabricante: 30 Msg. Original: ...".
QString nomeDimensao(TipoMetaVenda tipo)
{
    switch (tipo) {
    case TipoMetaVenda::Fabricante:
        return u" e Fabricante: "_s;
    case TipoMetaVenda::Classe:
        return u" e Classe: "_s;
    default:
        return u" e Produto: "_s;
    }
}

// Writes one copy in its own transaction. It runs whole again on a retry, so the new code and the
// server's time are read afresh at each attempt.
void insere(db::Database &db, const ContextoMeta &ctx, const ParametrosCopiaMetas &p,
            const Candidata &c)
{
    db::Transaction tx(db);
    SP_ERP_INSERT_METAVENDPROD_Params i;
    i.PCOD_EMP = ctx.empresa;
    i.PCOD_DIV = c.filial;
    i.PCOD_META = app::ProximoCodigo(db, u"COD_META"_s, TabelaMeta(p.tipo));
    i.PCOD_VEND = c.vendedor;
    // Carries the maker or class code as well; PTIPO_META tells which kind it is.
    i.PCOD_PROD = c.dimensao;
    i.PMETA_RS = p.reajustar != ParametrosCopiaMetas::Reajustar::Qtd
                     ? ReajustaValorMeta(c.rs, p, 2)
                     : c.rs;
    i.PMETA_QTD = p.reajustar != ParametrosCopiaMetas::Reajustar::Rs
                      ? ReajustaValorMeta(c.qtd, p, 3)
                      : c.qtd;
    i.PMES_ANO = p.mesAno.trimmed();
    i.PUSUARIO_CAD = ctx.apelido;
    i.PDATA_CAD = db::DataHoraServidor(db);
    i.PTIPO_META = int(p.tipo);
    i.PCOD_META_BASE = c.codigo;
    if (emDoisNiveis(p.tipo)) {
        // A NULL merchandise or working days leaves the parameter untouched, so the copy does not
        // receive a 0 in its place.
        if (!c.mercadoria.isNull())
            i.PCOD_MERC = c.mercadoria.toInt();
        if (!c.diasUteis.isNull())
            i.PDIAS_UTEIS = c.diasUteis.toInt();
        i.PTIPO_META_GM = c.tipoMeta;
    }
    SP_ERP_INSERT_METAVENDPROD(db, i);
    tx.commit();
}

} // namespace

std::optional<RecusaMeta> ValidaCopiaMetas(db::Database &db, int empresa,
                                           const ParametrosCopiaMetas &p)
{
    const QString t = p.mesAno.trimmed();
    // The length is tested before ConfereMesAno so that an empty or half-typed period gets the
    // request to fill it in, not the wrong-month message.
    if (t.size() != 7)
        return RecusaMeta{u"Informe o Mês e Ano para o processamento da cópia de metas."_s,
                          u"MesAno"_s};
    if (auto r = ConfereMesAno(t))
        return r;
    // Product 0 means all products and is not looked up.
    if (p.tipo == TipoMetaVenda::Produto && p.produto != 0 &&
        db.scalar(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                  {empresa, p.produto})
            .isNull())
        return RecusaMeta{u"Produto não cadastrado"_s, u"Dimensao"_s};
    return std::nullopt;
}

double ReajustaValorMeta(double antigo, const ParametrosCopiaMetas &p, int decimais)
{
    const double v = p.valor;
    // Compared at four decimals, so 0, a negative or something like 0.00001 leaves the goal as it
    // was, without rounding it.
    if (ArredondaValor(v, 4) <= 0)
        return antigo;
    const bool acrescimo = p.calculo == ParametrosCopiaMetas::Calculo::Acrescimo;
    if (p.tipoValor == ParametrosCopiaMetas::Tipo::Valor) {
        if (acrescimo)
            return ArredondaValor(antigo + v, decimais);
        // A decrease that reaches or passes the old value is not applied: 100 less 30 gives 70,
        // but 100 less 100 stays 100.
        return v < antigo ? ArredondaValor(antigo - v, decimais) : antigo;
    }
    // 10% becomes a factor of 0.1, so 250.00 goes to 275.00 on an increase and to 225.00 on a
    // decrease.
    const double fator = ArredondaValor(v / 100.0, 4);
    return ArredondaValor(antigo * (acrescimo ? 1 + fator : 1 - fator), decimais);
}

ResultadoCopiaMetas ExecutaCopiaMetas(db::Database &db, const ContextoMeta &ctx,
                                      const ParametrosCopiaMetas &p, jobs::JobControl &controle)
{
    if (p.tipo == TipoMetaVenda::Vendedor)
        throw Error(u"As metas por vendedor não são copiadas."_s);
    app::exigeDireito(db, ctx.empresa, ctx.usuario, u"Vendas"_s, kMenuMetas, ItemDireitoMeta(p.tipo),
                      app::Direito::Incluir);
    ResultadoCopiaMetas r;
    const QList<Candidata> candidatas = leCandidatas(db, ctx.empresa, p);
    // True when the filters match no goal of any month; goals that exist but are all skipped end
    // with copiadas 0 instead.
    if (candidatas.isEmpty()) {
        r.semCandidatos = true;
        return r;
    }
    int alvoAno = 0;
    int alvoMes = 0;
    lePeriodo(p.mesAno, alvoAno, alvoMes);
    QSet<QString> feitas = presentes(db, ctx.empresa, p);
    // Counts the skipped candidates too, and advance runs before the skip, so the progress reaches
    // its maximum.
    controle.setMaximum(int(candidatas.size()));
    for (const Candidata &c : candidatas) {
        // Stays outside the try below, so whatever it throws ends the run instead of being listed
        // as a goal's error. Goals already copied remain.
        controle.checkCancel();
        controle.advance();
        // With target 05/2024 and one key in 06/2024, 03/2024 and 01/2024: June is skipped without
        // marking the key, March is copied and marks it, January is then skipped.
        const QString k = chave(p.tipo, c.filial, c.vendedor, c.dimensao, c.mercadoria);
        // Only into a later month, and never over a goal present.
        if (feitas.contains(k) || c.ano > alvoAno || (c.ano == alvoAno && c.mes >= alvoMes))
            continue;
        try {
            db::runWithRetries(db, [&] { insere(db, ctx, p, c); });
            ++r.copiadas;
        } catch (const std::exception &e) {
            // Another workstation copied the same key meanwhile: present now.
            if (!db::isUniqueViolation(e))
                r.erros << u"Erro ao gravar Meta. Vendedor: %1%2%3 Msg. Original: %4"_s.arg(
                    QString::number(c.vendedor), nomeDimensao(p.tipo),
                    QString::number(c.dimensao), errorMessage(e));
        }
        // Marked after a failure too, so an older month is not copied in place of the latest one
        // that failed.
        feitas.insert(k);
    }
    return r;
}

ResultadoCopiaMetas CopiaMetas(db::Database &db, const ContextoMeta &ctx,
                               const ParametrosCopiaMetas &p)
{
    ResultadoCopiaMetas r;
    jobs::Job job;
    job.titulo = u"Cópia de Metas"_s;
    job.banco = &db;
    // The work must use conexao, the connection the job hands over, and not db. The result comes
    // back through r, captured by reference, and is read after runJob returns.
    job.trabalho = [&](db::Database &conexao, jobs::JobControl &controle) {
        r = ExecutaCopiaMetas(conexao, ctx, p, controle);
    };
    const jobs::JobOutcome o = jobs::runJob(job);
    // A cancel or a failure throws, so the counts gathered in r until then do not reach the
    // caller.
    if (o.cancelado())
        throw Error(u"Cópia de metas cancelada."_s);
    if (o.falhou())
        throw Error(o.mensagem);
    return r;
}

} // namespace tarvo::commissions
