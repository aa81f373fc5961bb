#include "payables/titulo_juros_desconto.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

const QString kEstorno = u"PRC_ERP_DELETE_TIT_DESC_JUROS"_s;

// Never null, so that an empty series compares equal on both engines.
QString texto(const QString &s)
{
    const QString t = s.trimmed();
    return t.isNull() ? u""_s : t;
}

double valorLancado(const TituloJurosDesconto &t)
{
    return ArredondaValor(t.negativo ? -t.valor : t.valor, 2);
}

void insereTitulo(db::Database &db, const TituloJurosDesconto &t, int numero, double valor)
{
    db::StoredProc titulo(db, u"PRC_ERP_INSERE_CP_TITULOS"_s);
    titulo.setParam(u"@PCOD_EMP"_s, t.company);
    titulo.setParam(u"@PCOD_FORN"_s, t.fornecedor);
    titulo.setParam(u"@PTITULO"_s, numero);
    titulo.setParam(u"@PTIPO_TITULO"_s, texto(t.tipo));
    titulo.setParam(u"@PCOD_DIV"_s, t.branch);
    titulo.setParam(u"@PDOC"_s, t.titulo);
    titulo.setParam(u"@PESPECIE"_s, texto(t.tipoDocto));
    titulo.setParam(u"@PSERIE"_s, texto(t.serie));
    titulo.setParam(u"@PDT_EMISSAO"_s, t.data);
    titulo.setParam(u"@PVR_TOTAL"_s, valor);
    titulo.setParam(u"@PSITUACAO"_s, u"F"_s);
    titulo.setParam(u"@PFLAG"_s, u"D"_s);
    // The settlement's date, not the clock.
    titulo.setParam(u"@PDT_INC"_s, t.data.startOfDay());
    titulo.setParam(u"@PUSUARIO_INC"_s, t.usuario.trimmed().left(20));
    titulo.setParam(u"@POBS"_s, ObservacaoJurosDesconto(t));
    titulo.setParam(u"@PCONTA_RESULTADO_RED"_s, t.contaResultado);
    titulo.ExecProc();
}

void insereParcela(db::Database &db, const TituloJurosDesconto &t, int numero, double valor)
{
    db::StoredProc parcela(db, u"PRC_ERP_INSERE_CP_PARCELAS"_s);
    parcela.setParam(u"@PCOD_EMP"_s, t.company);
    parcela.setParam(u"@PCOD_FORN"_s, t.fornecedor);
    parcela.setParam(u"@PTITULO"_s, numero);
    parcela.setParam(u"@PTIPO_TITULO"_s, texto(t.tipo));
    parcela.setParam(u"@PPARCELA"_s, 1);
    parcela.setParam(u"@PVR_PARCELA"_s, valor);
    parcela.setParam(u"@PDT_VENCTO"_s, t.data);
    parcela.setParam(u"@PDT_PAGTO"_s, t.data);
    parcela.setParam(u"@PDT_VENCTO_ORIG"_s, t.data);
    parcela.ExecProc();
}

// Raises a failure of `step` to the caller with `mensagem` before the database's own text.
template <class Step> void grava(const QString &mensagem, Step &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        throw Error(mensagem + errorMessage(e));
    }
}

void excluiTituloGerado(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const auto inteiro = [&call](const QString &nome) { return call.param(nome).toInt(); };
    const auto txt = [&call](const QString &nome) { return texto(call.param(nome).toString()); };
    const QVariantList chave{
        inteiro(u"@PCOD_EMP"_s), inteiro(u"@PCOD_DIV"_s),
        inteiro(u"@PDESP"_s),    inteiro(u"@PTITULO"_s),
        txt(u"@PSERIE"_s),       txt(u"@PTIPO_ORIG"_s),
        txt(u"@PTIPO"_s),        ArredondaValor(call.param(u"@PVALOR"_s).toDouble(), 2)};
    // Of the titles of that source, the last numbered of that amount (a cent apart counts).
    QSqlQuery q = db::lockRows(
        db,
        u"SELECT TITULO FROM CP_TITULOS WHERE COD_EMP = ? AND COD_DIV = ? AND COD_FORN = ? AND"
        " DOC = ? AND COALESCE(SERIE, '') = ? AND COALESCE(ESPECIE, '') = ? AND TIPO_TITULO = ?"
        " AND FLAG = 'D' AND ABS(VR_TOTAL - ?) < 0.005 ORDER BY TITULO DESC LIMIT 1"_s,
        chave);
    if (!q.next()) {
        call.setOutput(u"@PEXCLUIDOS"_s, 0);
        return;
    }
    const int numero = q.value(0).toInt();
    q.finish();
    const QVariantList titulo{chave[0], chave[2], numero, chave[6]};
    db.write(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND COD_TITULO = ?"
             " AND TIPO = ?"_s,
             titulo);
    db.write(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND"
             " TIPO_TITULO = ?"_s,
             titulo);
    call.setOutput(u"@PEXCLUIDOS"_s, 1);
}

} // namespace

QString ObservacaoJurosDesconto(const TituloJurosDesconto &t)
{
    struct Natureza {
        const char16_t *codigo;
        const char16_t *texto;
        bool serie;
    };
    static constexpr Natureza naturezas[] = {
        {u"DC", u"REF. A DESCONTO CONCEDIDO AO TIT.: ", true},
        {u"DO", u"REF. A DESCONTO OBTIDO AO TIT.: ", false},
        {u"JP", u"REF. A JUROS PAGOS AO TIT.: ", false},
        {u"JC", u"REF. A JUROS COBRADOS AO TIT.: ", true},
    };
    const QString codigo = t.natureza.trimmed();
    for (const Natureza &n : naturezas) {
        if (codigo != QStringView(n.codigo))
            continue;
        QString obs = QString::fromUtf16(n.texto) + QString::number(t.titulo);
        if (n.serie)
            obs += u"-SÉRIE: "_s + texto(t.serie);
        return (obs + u"-TIPO: "_s + texto(t.tipoDocto)).left(80);
    }
    throw Error(u"Tipo de lançamento de juros/desconto inválido: "_s + codigo);
}

int ProximoTituloJurosDesconto(db::Database &db)
{
    db::lockCounter(db, u"CP_TITULOS_DESPESA"_s);
    const qint64 maior = db.scalar(u"SELECT MAX(TITULO) FROM CP_TITULOS WHERE FLAG = 'D' AND"
                                   " TIPO_TITULO <> 'PV'"_s)
                             .toLongLong();
    return int(qMax<qint64>(0, maior) + 1);
}

int GeraTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t)
{
    db::Transaction tx(db);
    const int numero = ProximoTituloJurosDesconto(db);
    const double valor = valorLancado(t);
    grava(u"Erro na gravação do título. Msg Orig.: "_s,
          [&] { insereTitulo(db, t, numero, valor); });
    grava(u"Erro na gravação da parcela. Msg Orig.: "_s,
          [&] { insereParcela(db, t, numero, valor); });
    tx.commit();
    return numero;
}

bool EstornaTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t)
{
    db::Transaction tx(db);
    db::StoredProc estorno(db, kEstorno);
    estorno.setParam(u"@PCOD_EMP"_s, t.company);
    estorno.setParam(u"@PCOD_DIV"_s, t.branch);
    estorno.setParam(u"@PDESP"_s, t.fornecedor);
    estorno.setParam(u"@PTITULO"_s, t.titulo);
    estorno.setParam(u"@PSERIE"_s, texto(t.serie));
    estorno.setParam(u"@PTIPO_ORIG"_s, texto(t.tipoDocto));
    estorno.setParam(u"@PTIPO"_s, texto(t.tipo));
    estorno.setParam(u"@PVALOR"_s, valorLancado(t));
    estorno.ExecProc();
    tx.commit();
    return estorno.param(u"@PEXCLUIDOS"_s).toInt() > 0;
}

void registerTituloJurosDescontoRoutines()
{
    using T = QMetaType::Type;
    db::registerRoutine({kEstorno,
                         {{u"@PCOD_EMP"_s, T::Int},
                          {u"@PCOD_DIV"_s, T::Int},
                          {u"@PDESP"_s, T::Int},
                          {u"@PTITULO"_s, T::Int},
                          {u"@PSERIE"_s, T::QString},
                          {u"@PTIPO_ORIG"_s, T::QString},
                          {u"@PTIPO"_s, T::QString},
                          {u"@PVALOR"_s, T::Double},
                          {u"@PEXCLUIDOS"_s, T::Int, true}},
                         excluiTituloGerado});
}

} // namespace tarvo::payables
