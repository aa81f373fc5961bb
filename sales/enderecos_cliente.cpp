/*
 * Keeps the rules of a customer's address list in memory: it builds and refreshes the two main
 * addresses, checks single addresses and the defaults, and copies, moves or removes the rest. The
 * list is passed in by the caller and changed in place; nothing is stored here. Codes 1 and 2 are
 * recognised by principal(), and the editing functions turn on that test. A copied or moved
 * address loses its default flag, so ValidaEnderecosPadrao has to see the list after the edits,
 * not before.
 */
#include "sales/enderecos_cliente.h"

#include <algorithm>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

const QString paginaEnderecos = u"Endereços"_s;

QString texto(const QVariantMap &m, const char *coluna)
{
    return m.value(QString::fromLatin1(coluna)).toString().trimmed();
}

// Overwrites only the address, service time and delivery windows; code, nickname, kind and flags
// stay as they are. A missing CIDADE reads as 0. The window ends are not trimmed, so a blank "  :
// " arrives in the form preenchido() knows, and columns 1-2 and 3-4 are the start and end of the
// first and second window.
void copiaPrincipal(EnderecoCliente &e, const QVariantMap &c)
{
    e.endereco = texto(c, "ENDERECO");
    e.numero = texto(c, "NUMERO");
    e.complemento = texto(c, "COMPLEMENTO");
    e.bairro = texto(c, "BAIRRO");
    e.cidade = c.value(u"CIDADE"_s).toInt();
    e.cep = texto(c, "CEP");
    e.uf = texto(c, "UF");
    e.tempoServico = c.value(u"TEMPO_SERVICO"_s);
    e.horarioIni1 = c.value(u"HORARIO_ENTREGA_1"_s).toString();
    e.horarioFim1 = c.value(u"HORARIO_ENTREGA_2"_s).toString();
    e.horarioIni2 = c.value(u"HORARIO_ENTREGA_3"_s).toString();
    e.horarioFim2 = c.value(u"HORARIO_ENTREGA_4"_s).toString();
}

// A time mask with no digits still holds its colon, so blank, "  :  " and a lone ":" all count as
// not filled. A partial "08:" does count as filled.
bool preenchido(const QString &hora)
{
    return hora != "  :  "_L1 && !hora.trimmed().isEmpty() && hora.trimmed() != ":"_L1;
}

bool principal(int codigo)
{
    return codigo == 1 || codigo == 2;
}

// The pointer refers to an element inside the list, so it must not be used after an append or a
// removal.
EnderecoCliente *acha(QList<EnderecoCliente> &enderecos, int codigo)
{
    for (EnderecoCliente &e : enderecos)
        if (e.codigo == codigo)
            return &e;
    return nullptr;
}

// Any kind other than "E" turns into "E", so the result is one of the two known kinds.
QString outroTipo(const QString &tipo)
{
    return tipo == "E"_L1 ? u"C"_s : u"E"_s;
}

std::optional<RecusaCliente> padraoDoTipo(const QList<EnderecoCliente> &enderecos,
                                          const QString &tipo, const QString &nome,
                                          const QString &semPadrao)
{
    // Counts the defaults of one kind, whether or not the address is active. Two or more give the
    // duplicate message, none gives `semPadrao`, and both point at the grid of that kind.
    const auto n = std::count_if(enderecos.cbegin(), enderecos.cend(), [&](const auto &e) {
        return e.tipo == tipo && e.padrao == "S"_L1;
    });
    if (n > 1)
        return RecusaCliente{u"Não é possível deixar dois endereços do mesmo tipo como padrão! "
                             "Verifique o cadastro antes de continuar! ("_s +
                                 nome + u")"_s,
                             u"I"_s, paginaEnderecos,
                             tipo == "E"_L1 ? u"grdEntrega"_s : u"grdCobranca"_s};
    if (n == 0)
        return RecusaCliente{semPadrao, u"I"_s, paginaEnderecos,
                             tipo == "E"_L1 ? u"grdEntrega"_s : u"grdCobranca"_s};
    return std::nullopt;
}

const QString vinculados =
    u"Os endereços de código 1 e 2 estão vinculados ao endereço principal. "_s;

} // namespace

QString DescricaoTipoEndereco(const QString &tipo)
{
    if (tipo == "E"_L1)
        return u"Entrega"_s;
    if (tipo == "C"_L1)
        return u"Cobrança"_s;
    return {};
}

QString SimNao(const QString &flag)
{
    if (flag == "S"_L1)
        return u"Sim"_s;
    if (flag == "N"_L1)
        return u"Não"_s;
    return {};
}

// Both start as the default of their own kind, so a list holding just these two already satisfies
// ValidaEnderecosPadrao.
QList<EnderecoCliente> CriaEnderecosPrincipais(const QVariantMap &cliente)
{
    EnderecoCliente entrega;
    entrega.codigo = 1;
    entrega.apelido = u"PRINCIPAL - ENTREGA"_s;
    entrega.tipo = u"E"_s;
    EnderecoCliente cobranca;
    cobranca.codigo = 2;
    cobranca.apelido = u"PRINCIPAL - COBRANÇA"_s;
    cobranca.tipo = u"C"_s;
    for (EnderecoCliente *e : {&entrega, &cobranca}) {
        e->padrao = u"S"_s;
        e->ativo = u"S"_s;
        copiaPrincipal(*e, cliente);
    }
    return {entrega, cobranca};
}

// Flags are left alone, so a default that DefinePadrao gave to another address survives a refresh
// from the customer row.
void AtualizaEnderecosPrincipais(QList<EnderecoCliente> &enderecos, const QVariantMap &cliente)
{
    for (EnderecoCliente &e : enderecos)
        if (principal(e.codigo))
            copiaPrincipal(e, cliente);
}

bool IntervaloIncompleto(const QString &inicio, const QString &fim)
{
    // A complete time such as "08:00" has 5 characters, so a shorter one is incomplete. "08:00"
    // with "  :  " is incomplete, as the end trims to ":"; two blank ends pass. The second test
    // covers the opposite case, such as a blank start with "12:00".
    if (preenchido(inicio) && fim.trimmed().size() < 5)
        return true;
    return preenchido(fim) && inicio.trimmed().size() < 5;
}

// Stops at the first failure, so the order of the tests decides which field gets the focus. The
// complement is optional, and city 0 means none was chosen.
std::optional<RecusaCliente> ValidaEndereco(const EnderecoCliente &e)
{
    if (principal(e.codigo))
        return std::nullopt;
    const auto falta = [](const char *oque, const char *campo) {
        return RecusaCliente{u"Por favor, preencha "_s + QString::fromUtf8(oque) +
                                 u" antes de continuar!"_s,
                             u"I"_s, paginaEnderecos, QString::fromLatin1(campo)};
    };
    if (e.cep.trimmed().isEmpty())
        return falta("o CEP", "CEP");
    if (e.numero.trimmed().isEmpty())
        return falta("o número", "NUMERO");
    if (e.endereco.trimmed().isEmpty())
        return falta("o endereço", "ENDERECO");
    if (e.bairro.trimmed().isEmpty())
        return falta("o bairro", "BAIRRO");
    if (e.cidade == 0)
        return falta("a cidade", "COD_CID");
    if (e.uf.trimmed().isEmpty())
        return falta("a UF", "UF");
    if (IntervaloIncompleto(e.horarioIni1, e.horarioFim1))
        return RecusaCliente{u"Complete o 1º Intervalo de Entrega!"_s, u"I"_s, paginaEnderecos,
                             u"HORARIO_ENTREGA_INI_1"_s};
    if (IntervaloIncompleto(e.horarioIni2, e.horarioFim2))
        return RecusaCliente{u"Complete o 2º Intervalo de Entrega!"_s, u"I"_s, paginaEnderecos,
                             u"HORARIO_ENTREGA_INI_2"_s};
    return std::nullopt;
}

std::optional<RecusaCliente> ValidaEnderecosPadrao(const QList<EnderecoCliente> &enderecos)
{
    // Delivery is checked first; a billing problem shows up only once delivery has exactly one
    // default.
    if (auto r = padraoDoTipo(enderecos, u"E"_s, u"Entrega"_s,
                              u"Defina um endereço de entrega como padrão antes de continuar!"_s))
        return r;
    return padraoDoTipo(enderecos, u"C"_s, u"Cobrança"_s,
                        u"Defina um endereço de cobrança como padrão antes de continuar!"_s);
}

// Codes 1, 2 and 5 give 6; gaps are not filled. An empty list gives 1, which principal() treats as
// a main address, so the two main ones must be in the list before others are numbered.
int ProximoCodigoEndereco(const QList<EnderecoCliente> &enderecos)
{
    int maior = 0;
    for (const EnderecoCliente &e : enderecos)
        maior = std::max(maior, e.codigo);
    return maior + 1;
}

// An unknown code also returns nullopt. The source is copied by value and read before the append,
// because growing the list may move its elements and leave `origem` dangling. Nickname and active
// flag carry over.
std::optional<int> CopiaEndereco(QList<EnderecoCliente> &enderecos, int codigo)
{
    const EnderecoCliente *origem = acha(enderecos, codigo);
    if (!origem || principal(codigo))
        return std::nullopt;
    EnderecoCliente copia = *origem;
    copia.codigo = ProximoCodigoEndereco(enderecos);
    copia.tipo = outroTipo(origem->tipo);
    copia.padrao = u"N"_s;
    enderecos.append(copia);
    return copia.codigo;
}

std::optional<RecusaCliente> MoveEndereco(QList<EnderecoCliente> &enderecos, int codigo)
{
    if (principal(codigo))
        return RecusaCliente{
            vinculados + u"Movimentação não permitida!"_s, u"I"_s, paginaEnderecos, {}};
    // An unknown code changes nothing and returns nullopt, just as a successful move does. The
    // default flag is cleared so that the target kind does not end up with two defaults.
    if (EnderecoCliente *e = acha(enderecos, codigo)) {
        e->tipo = outroTipo(e->tipo);
        e->padrao = u"N"_s;
    }
    return std::nullopt;
}

std::optional<RecusaCliente> RemoveEndereco(QList<EnderecoCliente> &enderecos, int codigo)
{
    if (principal(codigo))
        return RecusaCliente{
            vinculados + u"Exclusão não permitida!"_s, u"I"_s, paginaEnderecos, {}};
    enderecos.removeIf([codigo](const EnderecoCliente &e) { return e.codigo == codigo; });
    return std::nullopt;
}

void DefinePadrao(QList<EnderecoCliente> &enderecos, int codigo)
{
    // An unknown code returns before any flag is cleared, so the current default is not lost.
    const EnderecoCliente *escolhido = acha(enderecos, codigo);
    if (!escolhido)
        return;
    const QString tipo = escolhido->tipo;
    for (EnderecoCliente &e : enderecos) {
        if (e.tipo != tipo)
            continue;
        // Sets or clears the flag across the whole kind in one pass, which leaves one default per
        // kind as long as codes are unique. The other kind is skipped.
        e.padrao = e.codigo == codigo ? u"S"_s : u"N"_s;
        if (e.codigo == codigo)
            e.ativo = u"S"_s;
    }
}

} // namespace tarvo::sales
