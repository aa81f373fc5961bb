#include "sales/regras_cliente.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/validators.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/highest_entry.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

bool semDocumento(const QString &documento)
{
    return documento == "00000000000"_L1 || documento == "00000000000000"_L1;
}

// "F", "J" or " " for the digits; a letter where a digit belongs is an invalid number, not a
// fault.
QString tipoDoDocumento(const QString &d)
{
    try {
        return ValidaCPFCNPJ(d);
    } catch (const ConversionError &) {
        return u" "_s;
    }
}

// The handheld id of a seller allowed to receive customers; nothing when either flag is off.
std::optional<QString> handheldDoVendedor(db::Database &db, int company, int seller,
                                          const ModuloHandheld &modulo)
{
    const SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result r = modulo.permissao(db, company, seller);
    const auto flag = [](const QString &value) { return value.trimmed() == "S"_L1; };
    if (!flag(r.PHAB_MOD_PDA) || !flag(r.PHAB_VEND_PDA))
        return std::nullopt;
    return r.PVEND_ID_PDA.value_or(QString());
}

void entregaAoHandheld(db::Database &db, int company, int customer, int seller, const QDate &today,
                       int alteracaoVendedor, const ModuloHandheld &modulo)
{
    const std::optional<QString> handheld = handheldDoVendedor(db, company, seller, modulo);
    if (!handheld)
        return;
    modulo.inclui(db, {.PCOD_EMP = company,
                       .PCOD_CLI = customer,
                       .PDATA = today,
                       .PGERADO_XML = u"N"_s,
                       .PID_PDA = *handheld,
                       .PALT_VEND = alteracaoVendedor});
}

} // namespace

int ProximoCodigoCliente(db::Database &db)
{
    if (!db.inTransaction())
        throw Error(u"O código do cliente só é tirado dentro de uma transação."_s);
    db::lockCounter(db, u"NUMERACAO"_s, u"TCLIENTES.COD_CLI"_s);
    // The terms of TCLIENTES_CODIGO, whose top entry is the highest code.
    const db::HighestEntryRead maior = db::highestEntry(
        db, {.column = u"COD_CLI"_s,
             .table = u"TCLIENTES"_s,
             .terms = u"COD_CLI NOT IN (999998, 999999)"_s});
    return db.scalar(maior.sql, maior.values).toInt() + 1;
}

QString DefinirTipoPessoa(const QString &documento)
{
    return documento.size() < 12 ? u"F"_s : u"J"_s;
}

SituacaoDocumento ConfereCNPJCPF(const QString &digitos)
{
    const QString d = digitos.trimmed();
    if (d.isEmpty())
        return SituacaoDocumento::Vazio;
    // The documents of customers without one: their check digits hold, though no such number
    // is ever issued.
    if (semDocumento(d))
        return SituacaoDocumento::Valido;
    if (d.size() == 11)
        return tipoDoDocumento(d) == "F"_L1 ? SituacaoDocumento::Valido
                                            : SituacaoDocumento::CPFInvalido;
    if (d.size() == 14)
        return tipoDoDocumento(d) == "J"_L1 ? SituacaoDocumento::Valido
                                            : SituacaoDocumento::CNPJInvalido;
    return SituacaoDocumento::TamanhoInvalido;
}

QString MensagemDocumento(SituacaoDocumento situacao)
{
    switch (situacao) {
    case SituacaoDocumento::TamanhoInvalido:
        return u"CNPJ ou CPF inválido"_s;
    case SituacaoDocumento::CPFInvalido:
        return u"CPF inválido"_s;
    case SituacaoDocumento::CNPJInvalido:
        return u"CNPJ inválido"_s;
    case SituacaoDocumento::Vazio:
    case SituacaoDocumento::Valido:
        break;
    }
    return {};
}

QString ValidaDocumentoCliente(const QString &documento)
{
    const QString d = documento.trimmed();
    if (d.isEmpty())
        return {};
    const QString kind = tipoDoDocumento(d);
    if (d.size() > 11)
        return kind == "J"_L1 ? QString() : u"CNPJ invalido"_s;
    return kind == "F"_L1 ? QString() : u"CPF invalido"_s;
}

QString MascaraDocumento(const QString &documento)
{
    return documento.trimmed().size() > 11 ? u"00.000.000/0000-00;0;_"_s : u"000.000.000-00;0;_"_s;
}

std::optional<ClienteMesmoDocumento>
ClienteComMesmoDocumento(db::Database &db, int company, const QString &documento, int codigoProprio)
{
    const QString d = documento.trimmed();
    if (d.isEmpty() || semDocumento(d))
        return std::nullopt;
    QSqlQuery q = db.exec(u"SELECT COD_CLI, NOME_FANTASIA FROM TCLIENTES WHERE COD_EMP = ? AND"
                          " CNPJ = ? AND COD_CLI <> ? ORDER BY COD_CLI"_s,
                          {company, d, codigoProprio});
    if (!q.next())
        return std::nullopt;
    return ClienteMesmoDocumento{q.value(0).toInt(), q.value(1).toString().trimmed()};
}

QString MensagemDocumentoDuplicado(const ClienteMesmoDocumento &outro)
{
    return u"Encontrado cliente com o mesmo CNPJ - Verifique: \rCliente :"_s +
           QString::number(outro.codigo) + u" "_s + outro.nomeFantasia;
}

int SequenciaEntregaItinerario(const QVariant &itinerarioLembrado,
                               const QVariant &sequenciaLembrada,
                               const QVariant &itinerarioEscolhido)
{
    const bool mesmo = !itinerarioLembrado.isNull() && !itinerarioEscolhido.isNull() &&
                       itinerarioLembrado.toInt() == itinerarioEscolhido.toInt();
    if (mesmo && sequenciaLembrada.toInt() > 0)
        return sequenciaLembrada.toInt();
    return 999;
}

bool PodeAcessarCreditoCliente(db::Database &db, int company, int user)
{
    const app::DireitosRotina d = app::DireitosPorItemMenu(db, user, company, u"Principal"_s, 5, 5);
    return d.incluir || d.alterar || d.excluir;
}

bool PodeAlterarCreditoCliente(db::Database &db, int company, int user)
{
    return app::DireitosPorItemMenu(db, user, company, u"Principal"_s, 5, 5).alterar;
}

QString ValidaTipoVendaCfop(const QVariant &tipoVenda, const QVariant &cfop)
{
    const bool semCfop = cfop.isNull() || cfop.toString().trimmed().isEmpty() || cfop.toInt() == 0;
    if (tipoVenda.toString().trimmed() == "0"_L1 && semCfop)
        return u"CFOP deve ser preenchido quando selecionado geração automática de NF !"_s;
    return {};
}

void EnviaClientePDA(db::Database &db, int company, int customer, int seller, int previousSeller,
                     const QDate &today, const ModuloHandheld &modulo)
{
    if (previousSeller > 0 && previousSeller != seller)
        entregaAoHandheld(db, company, customer, previousSeller, today, 1, modulo);
    if (seller > 0)
        entregaAoHandheld(db, company, customer, seller, today, 0, modulo);
}

} // namespace tarvo::sales
