#include "sales/contatos_cliente.h"

#include "framework/core/messages.h"
#include "sales/pedidos_ecommerce.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

bool fazLogin(const ContatoCliente &c)
{
    return c.loginPrestashop.trimmed() == "S"_L1;
}

RecusaCliente recusaContato(const QString &mensagem, const char *campo)
{
    return {mensagem, u"I"_s, u"Contatos"_s, QString::fromLatin1(campo)};
}

} // namespace

std::optional<RecusaCliente> ValidaContatoPrestaShop(const QList<ContatoCliente> &contatos,
                                                     int indice)
{
    const ContatoCliente &c = contatos.at(indice);
    if (!fazLogin(c))
        return std::nullopt;
    if (c.idRef == 0 || c.idLoja == 0)
        return recusaContato(
            u"Preenchimento dos campos de identificação única do Prestashop obrigatórios!"_s,
            "ID_REF");
    for (int i = 0; i < contatos.size(); ++i)
        if (i != indice && fazLogin(contatos.at(i)) && contatos.at(i).idRef == c.idRef &&
            contatos.at(i).idLoja == c.idLoja)
            return recusaContato(u"Não é possível gravar um login repetido para o cliente!"_s,
                                 "ID_REF");
    return std::nullopt;
}

std::optional<RecusaCliente> ValidaLoginPrestaShop(db::Database &db, int company, int codigo,
                                                   const QList<ContatoCliente> &contatos)
{
    for (int i = 0; i < contatos.size(); ++i) {
        if (auto recusa = ValidaContatoPrestaShop(contatos, i)) {
            MensagemSistema(recusa->mensagem, recusa->tipo);
            return recusa;
        }
    }
    for (const ContatoCliente &c : contatos) {
        if (!fazLogin(c))
            continue;
        QString outros;
        if (!VerificaContaRepetidaPrestaShop(db, company, codigo, c.idRef, c.idLoja, outros)) {
            RecusaCliente r = recusaContato(
                u"Não foi possível prosseguir, Login único já utilizado por outro(s) cliente(s): "_s +
                    outros,
                "ID_REF");
            MensagemSistema(r.mensagem, r.tipo);
            return r;
        }
    }
    return std::nullopt;
}

} // namespace tarvo::sales
