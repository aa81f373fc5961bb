#include "shell/demo_segmentacao_data.h"

#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "salesforce/regras_alertas.h"
#include "salesforce/segmentos.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

// The rules check the signed-in user's rights again: the demo saves as its user.
class ComoUsuario {
public:
    explicit ComoUsuario(const UsuarioDemo &who)
    {
        db::TRyApplicationContext::GetUserData(anterior_);
        db::TRyApplicationContextUserData u = anterior_;
        u.userCode = who.user;
        u.companyCode = who.company;
        u.name = who.name;
        u.nickname = who.nickname;
        db::TRyApplicationContext::SetUserData(u);
    }
    ~ComoUsuario() { db::TRyApplicationContext::SetUserData(anterior_); }
    ComoUsuario(const ComoUsuario &) = delete;
    ComoUsuario &operator=(const ComoUsuario &) = delete;

private:
    db::TRyApplicationContextUserData anterior_;
};

void exigeGravado(const salesforce::ResultadoCadastro &r)
{
    if (r.recusa)
        throw Error(r.recusa->mensagem);
}

} // namespace

void PreencheSegmentacaoDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    ComoUsuario como(who);
    for (const auto &[nome, orbelo, sarvik] :
         {std::tuple{u"DIARIO"_s, u"S"_s, u"N"_s}, std::tuple{u"SUPERVISAO"_s, u"N"_s, u"S"_s}}) {
        salesforce::RegistroSegmento s;
        s.NOME = nome;
        s.HAB_ORBELO = orbelo;
        s.HAB_SARVIK = sarvik;
        exigeGravado(salesforce::GravaSegmento(db, s));
    }
    exigeGravado(salesforce::GravaEstrutura(db, {0, 1, u"SUPERVISOR"_s}));
    exigeGravado(salesforce::GravaEstrutura(db, {0, 2, u"VENDEDOR"_s}));
    const salesforce::RegraAlerta regras[] = {
        {0, 5, u"<="_s, std::nullopt, {}, u"Preço por quilo muito baixo"_s, u"#B71C1C"_s},
        {0, 5, u">"_s, 12.5, u"<"_s, u"Preço por quilo abaixo da meta"_s, u"#FFD600"_s},
        {0, 20, u">="_s, std::nullopt, {}, u"Preço por quilo acima da meta"_s, u"#2E7D32"_s},
    };
    for (const salesforce::RegraAlerta &r : regras)
        exigeGravado(salesforce::GravaRegraAlerta(db, r));
}

} // namespace tarvo::shell
