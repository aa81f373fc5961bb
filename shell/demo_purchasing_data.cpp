#include "shell/demo_purchasing_data.h"

#include "shell/demo_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "purchasing/cadastro_compradores.h"
#include "receipt/tdm_compras2.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheComprasDemonstracao(db::Database &db, const UsuarioDemo &who, const QString &senha)
{
    receipt::Tdm_compras2 dm(db);
    const auto grava = [&](purchasing::TipoCadastro tipo, db::Dataset &pessoas,
                           const QVariantMap &campos) {
        pessoas.Open();
        pessoas.Append();
        pessoas.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
        pessoas.FieldByName(u"COD_USER"_s).SetValue(who.user);
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            pessoas.FieldByName(it.key()).SetValue(it.value());
        if (const purchasing::RecusaCadastro r =
                purchasing::GravaCadastro(db, tipo, pessoas, senha, who.company))
            throw Error(r.mensagem);
        pessoas.Close();
    };
    const QString nome = who.name.toUpper();
    grava(purchasing::TipoCadastro::Comprador, dm.adodtsComprador,
          {{u"NOME"_s, nome},
           {u"DIVISAO_COMPRA"_s, u"COMPRAS DEMO"_s},
           {u"ALCADA_PEDIDO"_s, DemoAlcadaPedido},
           {u"ALCADA_POR_MES"_s, DemoAlcadaMes}});
    grava(purchasing::TipoCadastro::Autorizador, dm.adodtsAutorizador,
          {{u"NOME"_s, nome},
           {u"CARGO"_s, u"GERENTE DE COMPRAS DEMO"_s},
           {u"ALCADA_APROV_PED"_s, DemoAlcadaAprovacao}});
}

} // namespace tarvo::shell
