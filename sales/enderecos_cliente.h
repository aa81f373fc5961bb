#pragma once

// A customer's address book (TCLIENTES_ENDERECOS) as the customer register edits it in memory
// until the customer is saved: addresses 1 and 2 mirror the main address of the TCLIENTES row
// (1 "PRINCIPAL - ENTREGA", 2 "PRINCIPAL - COBRANÇA"), the others are delivery ('E') or billing
// ('C') addresses, one default per kind.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tarvo::sales {

// A refused check: the message, its kind ("I", "E"), the page and the field to focus.
struct RecusaCliente {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    QString pagina;
    QString campo;
};

struct EnderecoCliente {
    int codigo = 0;
    QString apelido;
    QString tipo = QStringLiteral("E");
    QString padrao = QStringLiteral("N");
    QString ativo = QStringLiteral("S");
    QString endereco, numero, complemento, bairro, cep, uf;
    int cidade = 0;
    QVariant tempoServico;
    QString horarioIni1, horarioFim1, horarioIni2, horarioFim2;
};

// "Entrega" / "Cobrança", and "Sim" / "Não".
QString DescricaoTipoEndereco(const QString &tipo);
QString SimNao(const QString &flag);

// Addresses 1 and 2 made from the customer row (street, number, complement, district, city,
// CEP, state, service time and the four window ends), both default and active.
QList<EnderecoCliente> CriaEnderecosPrincipais(const QVariantMap &cliente);
// Addresses 1 and 2, where present, take the customer row's address again.
void AtualizaEnderecosPrincipais(QList<EnderecoCliente> &enderecos, const QVariantMap &cliente);

// The check of one address (codes 1 and 2 pass), page "Endereços".
std::optional<RecusaCliente> ValidaEndereco(const EnderecoCliente &e);
// Whether one end of a delivery window is filled and the other incomplete ("  :  " and empty
// count as not filled).
bool IntervaloIncompleto(const QString &inicio, const QString &fim);
// Exactly one default delivery and one default billing address.
std::optional<RecusaCliente> ValidaEnderecosPadrao(const QList<EnderecoCliente> &enderecos);

// The next address code: one more than the greatest.
int ProximoCodigoEndereco(const QList<EnderecoCliente> &enderecos);
// Copies the address `codigo` to the other kind as a new, not default, address; returns its
// code. Codes 1 and 2 are refused (nullopt).
std::optional<int> CopiaEndereco(QList<EnderecoCliente> &enderecos, int codigo);
// Moves the address to the other kind, not default. Codes 1 and 2 are refused with their
// message.
std::optional<RecusaCliente> MoveEndereco(QList<EnderecoCliente> &enderecos, int codigo);
// Removes the address; codes 1 and 2 are refused with their message.
std::optional<RecusaCliente> RemoveEndereco(QList<EnderecoCliente> &enderecos, int codigo);
// Makes the address the default (and active) of its kind.
void DefinePadrao(QList<EnderecoCliente> &enderecos, int codigo);

} // namespace tarvo::sales
