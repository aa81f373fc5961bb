#include "shell/demo_necessidades_data.h"

#include "shell/demo_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "production/horas_mao_obra.h"
#include "production/necessidades_producao.h"

#include <QSqlQuery>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheNecessidadesDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const production::UsuarioPcp quem{who.company, who.user, who.name};
    QSqlQuery plano = db.exec(u"SELECT P.COD_PLANO_PROD, P.COD_DIV, P.COD_PARAM, A.DT_PLANO_INI,"
                              " A.DT_PLANO_FIM FROM PCP_PLANO_PRODUCAO P JOIN PCP_PARAM A ON"
                              " A.COD_EMP = P.COD_EMP AND A.COD_PARAM = P.COD_PARAM WHERE"
                              " P.COD_EMP = ? ORDER BY P.COD_PLANO_PROD"_s,
                              {who.company});
    if (!plano.next())
        throw Error(u"Plano de produção de demonstração não encontrado."_s);
    const int codPlano = plano.value(0).toInt();
    production::HorasDisponiveis doPlano;
    doPlano.filial = plano.value(1).toInt();
    doPlano.codParam = plano.value(2).toInt();
    doPlano.qtdHrs = DemoHorasPosto;
    doPlano.dtIni = plano.value(3).toDate();
    doPlano.dtFim = plano.value(4).toDate();
    plano.finish();
    // Read whole: each post's rows are written in transactions of their own.
    const db::RowSet postos = db.rows(u"SELECT COD_POSTO FROM PCP_POSTO_TRAB WHERE COD_EMP = ? AND"
                                      " COD_DIV = ? ORDER BY COD_POSTO"_s,
                                      {who.company, doPlano.filial});
    for (const QVariantList &posto : postos.rows) {
        production::HorasDisponiveis h = doPlano;
        h.codPosto = posto.value(0).toInt();
        if (const production::RecusaPcp r = production::GravaHorasDisponiveis(db, h, quem);
            !r.aceita())
            throw Error(r.mensagem);
        production::MaoObraDireta m{0, h.codPosto, QString::fromUtf16(DemoMaoObra)};
        if (const production::RecusaPcp r = production::GravaMaoObraDireta(db, m, quem);
            !r.aceita())
            throw Error(r.mensagem);
    }
    production::CabecalhoNecessidade c =
        production::AbreNecessidadeDoPlano(db, who.company, codPlano).value();
    if (const production::RecusaPcp r = production::GravaNecessidade(db, c, quem); !r.aceita())
        throw Error(r.mensagem);
    if (const std::optional<QString> erro =
            production::GeraNecessidades(db, who.company, c.codNeces, codPlano))
        throw Error(*erro);
}

} // namespace tarvo::shell
