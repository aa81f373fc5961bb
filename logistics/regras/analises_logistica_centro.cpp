#include "logistics/regras/analises_logistica_centro.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/report/analysis_store.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString simOuNao(bool v)
{
    return v ? u"S"_s : u"N"_s;
}

bool ehS(const QVariant &v)
{
    return v.toString().trimmed() == QLatin1String("S");
}

// The step's message before the engine's, as the centre reports a failure.
template <typename F> void etapa(const QString &mensagem, F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        throw Error(mensagem + QString::fromUtf8(e.what()));
    }
}

} // namespace

bool GerenciaAnalisesLogisticas(db::Database &db, int company, int user)
{
    return app::UsuarioTemAcessoItemMenu(db, company, user, 1, 10, 2, u"Logística"_s, u"S"_s);
}

std::optional<AnaliseLogistica> LeAnaliseLogistica(db::Database &db, int company, int codigo)
{
    QSqlQuery a = db.exec(u"SELECT DESCRICAO, FILTRO_FILIAL, FILTRO_ABERTO, FILTRO_ANDAMENTO,"
                          " FILTRO_FECHADO, FILTRO_BXLOTE FROM LG_ANALISES"
                          " WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
                          {company, codigo});
    if (!a.next())
        return std::nullopt;
    AnaliseLogistica out;
    out.codigo = codigo;
    out.descricao = a.value(0).toString().trimmed();
    out.filtroFilial = a.value(1).toInt();
    out.filtros = {ehS(a.value(2)), ehS(a.value(3)), ehS(a.value(4)), ehS(a.value(5))};
    out.itens = report::ReadAnalysisLayout(db, report::AnalysisFamily::Logistics, company, codigo);
    return out;
}

QList<ItemAnalise> ItensDoLayout(const report::PivotModel &model)
{
    QList<ItemAnalise> out;
    for (const report::PivotLayoutRow &r : model.layoutRows())
        out.append({r.itemIndex, r.id, r.area, r.areaIndex});
    return out;
}

void AtualizaAnaliseLogistica(db::Database &db, int company, const QString &usuario,
                              const AnaliseLogistica &a)
{
    db::Transaction t(db);
    etapa(u"Erro ao inserir usuário de atualização da análise! Msg.Original: "_s, [&] {
        const int n = db.write(
            u"UPDATE LG_ANALISES SET DATA_ALTERACAO = ?, USUARIO_ALTERACAO = ?, FILTRO_FILIAL = ?,"
            " FILTRO_ABERTO = ?, FILTRO_ANDAMENTO = ?, FILTRO_FECHADO = ?, FILTRO_BXLOTE = ?"
            " WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
            {db::DataHoraServidor(db), usuario, a.filtroFilial, simOuNao(a.filtros.aberto),
             simOuNao(a.filtros.andamento), simOuNao(a.filtros.fechado), simOuNao(a.filtros.bxLote), company,
             a.codigo});
        if (n == 0)
            throw Error(u"Registro não encontrado."_s);
    });
    etapa(u"Erro ao deletar registros antigos da análise! Msg.Original: "_s, [&] {
        db.exec(u"DELETE FROM LG_ANALISES_ITENS WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
                {company, a.codigo});
    });
    etapa(u"Erro ao atualizar análise! Msg.Original: "_s, [&] {
        for (const report::PivotLayoutRow &i : a.itens)
            PRC_ERP_INSERE_LG_ANALISES_ITENS(db, {.PCOD_EMP = company,
                                                  .PCOD_ANALISE = a.codigo,
                                                  .PITEM_INDEX = i.itemIndex,
                                                  .PCAMPO = i.id,
                                                  .PAREA = QString::number(i.area),
                                                  .PAREA_INDEX = i.areaIndex});
    });
    t.commit();
}

void InativaAnaliseLogistica(db::Database &db, int company, const QString &usuario, int codigo)
{
    etapa(u"Erro ao inativar análise! Msg.Original: "_s, [&] {
        db.write(u"UPDATE LG_ANALISES SET ATIVO = 'N', USUARIO_INATIVACAO = ?, DATA_INATIVACAO = ?"
                 " WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
                 {usuario, db::DataHoraServidor(db), company, codigo});
    });
}

} // namespace tarvo::logistics
