#include "sales/acesso_modulo_pda.h"

#include "framework/db/routines.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

constexpr auto kRotina = "SP_ERP_VALIDAPERMISSAOACESSOMODPDA";

void moduloDesligado(db::RoutineContext &ctx)
{
    ctx.setOutput(u"@PHAB_MOD_PDA"_s, u"N"_s);
    ctx.setOutput(u"@PHAB_VEND_PDA"_s, u"N"_s);
    ctx.setOutput(u"@PVEND_ID_PDA"_s, QVariant());
}

} // namespace

void ValidaPermissaoAcessoModPda(db::Database &db, int company, int seller)
{
    db::callRoutine(db, QString::fromLatin1(kRotina),
                    {{u"@PCOD_EMP"_s, company}, {u"@PCOD_VEND"_s, seller}});
}

void registerAcessoModuloPdaRoutines()
{
    using db::RoutineParameter;
    db::registerRoutine({QString::fromLatin1(kRotina),
                         {RoutineParameter{u"@PCOD_EMP"_s, QMetaType::Int},
                          RoutineParameter{u"@PCOD_VEND"_s, QMetaType::Int},
                          RoutineParameter{u"@PHAB_MOD_PDA"_s, QMetaType::QString, true},
                          RoutineParameter{u"@PHAB_VEND_PDA"_s, QMetaType::QString, true},
                          RoutineParameter{u"@PVEND_ID_PDA"_s, QMetaType::QString, true}},
                         moduloDesligado});
}

} // namespace tarvo::sales
