#include "sales/planilhas_cliente.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

XlsxWriter cabecalho(const QString &nomePlanilha, const ClientePlanilha &c,
                     const QStringList &titulos)
{
    XlsxWriter w(nomePlanilha);
    const bool razao = c.tipoExibicao != 0;
    w.set(1, 1, u"CÓDIGO"_s, true);
    w.set(1, 2, razao ? u"RAZÃO SOCIAL"_s : u"NOME FANTASIA"_s, true);
    w.set(2, 1, c.codigo);
    w.set(2, 2, razao ? c.razaoSocial : c.nomeFantasia);
    for (int i = 0; i < titulos.size(); ++i)
        w.set(4, i + 1, titulos.at(i), true);
    return w;
}

void linha(XlsxWriter &w, int row, const QVariantList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        w.set(row, i + 1, valores.at(i));
}

} // namespace

XlsxWriter PlanilhaContatosCliente(const ClientePlanilha &cliente,
                                   const QList<ContatoCliente> &contatos)
{
    XlsxWriter w = cabecalho(
        u"Clientes - Contatos"_s, cliente,
        {u"NOME"_s, u"EMAIL"_s, u"TELEFONE"_s, u"COMERCIAL"_s, u"FINANCEIRO"_s, u"FISCAL"_s});
    int row = 5;
    for (const ContatoCliente &c : contatos)
        linha(w, row++,
              {c.nome, c.email, c.telefone, SimNao(c.comercial), SimNao(c.financeiro),
               SimNao(c.fiscal)});
    return w;
}

XlsxWriter PlanilhaEnderecosCliente(const ClientePlanilha &cliente,
                                    const QList<EnderecoCliente> &enderecos,
                                    const QHash<int, QString> &cidades)
{
    XlsxWriter w = cabecalho(u"Clientes - Endereços"_s, cliente,
                             {u"CÓDIGO"_s, u"APELIDO"_s, u"ENDEREÇO"_s, u"NÚMERO"_s,
                              u"COMPLEMENTO"_s, u"BAIRRO"_s, u"CEP"_s, u"CIDADE"_s, u"UF"_s,
                              u"TIPO"_s, u"PADRÃO"_s, u"ATIVO"_s});
    int row = 5;
    for (const EnderecoCliente &e : enderecos)
        linha(w, row++,
              {e.codigo, e.apelido, e.endereco, e.numero, e.complemento, e.bairro, e.cep,
               cidades.value(e.cidade), e.uf, DescricaoTipoEndereco(e.tipo), SimNao(e.padrao),
               SimNao(e.ativo)});
    return w;
}

} // namespace tarvo::sales
