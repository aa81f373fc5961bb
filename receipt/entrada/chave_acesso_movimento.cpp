#include "receipt/entrada/chave_acesso_movimento.h"

#include "collection/engine/ry_banco_class.h"
#include "collection/engine/ry_boleto.h"
#include "framework/core/errors.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "nfe/nfe_access_key.h"

#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace tarvo::receipt {

using namespace Qt::StringLiterals;

namespace {

const QString kInvalida = u"Chave de Acesso inválida! "_s;

bool soDigitos(const QString &texto)
{
    return !texto.isEmpty() &&
           std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

// A number as the key writes it: a negative one as 0, a text that is no number as it stands.
QString numeroDaChave(const QString &texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QString::number(std::max<qlonglong>(0, n)) : texto.trimmed();
}

// The issuer's UF from his record in the company: the supplier's for FLAG "F", else the
// customer's.
QString ufDoEmitente(db::Database &db, int empresa, const CabecalhoXMLEntrada &c)
{
    // By the code's index of either register, the company an expression: never analysed, the
    // indexes led by the company tie with the key and the shallowest would be read whole.
    QSqlQuery q = c.FLAG_CLI_FORN.trimmed() == u"F"_s
                      ? db.exec(u"SELECT UF FROM TFORNECEDOR WHERE "_s +
                                    db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                                    u" = ? AND COD_FORN = ?"_s,
                                {empresa, c.CodForn})
                      : db.exec(u"SELECT UF FROM TCLIENTES WHERE "_s + db::customerByKey(db),
                                {empresa, c.CodForn});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString codigoIbge(db::Database &db, const QString &uf)
{
    QSqlQuery q = db.exec(u"SELECT COD_IBGE FROM T_ESTADOS WHERE SIGLA = ?"_s, {uf.trimmed()});
    return q.next() && !q.value(0).isNull() ? q.value(0).toString().trimmed() : QString();
}

} // namespace

std::optional<QString> ValidaChaveAcesso(db::Database &db, int empresa,
                                         const CabecalhoXMLEntrada &c, QString &ufParceiro,
                                         bool alterando, const QDate &hoje)
{
    const QString chave = c.ChaveAcesso.trimmed();
    const bool eletronica = c.MODELO.trimmed() == u"55"_s;
    if (!eletronica && !chave.isEmpty())
        return u"Modelo lançado não possui Chave de Acesso!"_s;
    if (!eletronica)
        return std::nullopt;
    if (chave.isEmpty())
        return u"Informe a Chave de Acesso da nota fiscal eletrônica!"_s;
    if (chave.size() != 44)
        return u"Chave de Acesso deve possuir 44 caracteres!"_s;
    if (!soDigitos(chave))
        return u"Chave de Acesso deve conter apenas números!"_s;
    if (alterando)
        ufParceiro = ufDoEmitente(db, empresa, c);

    // Each header value in place of the key's own field: the key built again must stay the same.
    const nfe::PartesChaveAcessoNFe daChave = nfe::PartesDaChaveAcessoNFe(chave);
    const auto confere = [&daChave, &chave](const std::function<void(nfe::PartesChaveAcessoNFe &)>
                                                &troca) {
        nfe::PartesChaveAcessoNFe p = daChave;
        troca(p);
        try {
            return nfe::MontaChaveAcessoNFe(p).chave.left(43) == chave.left(43);
        } catch (const Error &) {
            return false; // a header value that does not fit its field
        }
    };
    const QString uf = codigoIbge(db, ufParceiro);
    if (!confere([&uf](nfe::PartesChaveAcessoNFe &p) { p.cUF = uf; }))
        return kInvalida +
               u"Código da UF informada na chave é diferente do código da UF do emitente!"_s;
    const QString ano = c.DtEmissao.isValid() ? c.DtEmissao.toString(u"yy"_s) : QString();
    const QString mes = c.DtEmissao.isValid() ? c.DtEmissao.toString(u"MM"_s) : QString();
    if (!confere([&ano, &mes](nfe::PartesChaveAcessoNFe &p) {
            p.ano = ano;
            p.mes = mes;
        }))
        return kInvalida +
               u"Mês e ano informados na chave são diferentes do mês e ano de emissão da NF!"_s;
    const QString emitente = c.CNPJ_FORN.trimmed();
    if (hoje >= QDate(2018, 10, 1) && emitente.size() == 11) {
        const QString cpf = u"000"_s + emitente;
        if (!confere([&cpf](nfe::PartesChaveAcessoNFe &p) { p.cnpj = cpf; }))
            return kInvalida + u"CPF informado na chave é diferente do CPF do emitente da NF!"_s;
    } else if (!confere([&emitente](nfe::PartesChaveAcessoNFe &p) { p.cnpj = emitente; })) {
        return kInvalida + u"CNPJ informado na chave é diferente do CNPJ do emitente da NF!"_s;
    }
    if (!confere([&c](nfe::PartesChaveAcessoNFe &p) { p.modelo = c.MODELO.trimmed(); }))
        return kInvalida + u"Modelo informado na chave é diferente do modelo da NF!"_s;
    const QString serie = numeroDaChave(c.Serie);
    if (!confere([&serie](nfe::PartesChaveAcessoNFe &p) { p.serie = serie; }))
        return kInvalida + u"Série informada na chave é diferente da série da NF!"_s;
    const QString numero = QString::number(std::max(0, c.NF));
    if (!confere([&numero](nfe::PartesChaveAcessoNFe &p) { p.numero = numero; }))
        return kInvalida + u"Número da nota fiscal informado na chave é diferente do número da NF"
                           " lançada!"_s;
    // A mistyped digit anywhere else would still match the header.
    if (QString::number(nfe::MontaChaveAcessoNFe(daChave).cDV) != daChave.cDV)
        return kInvalida + u"O dígito verificador da chave não confere!"_s;
    return std::nullopt;
}

std::optional<QString> ConfereLinhaDigitavelBoleto(const QString &texto, const QString &usuario)
{
    const QString aparado = texto.trimmed();
    QString digitos = aparado;
    digitos.remove(u' ');
    if (aparado.size() <= 43 || digitos.size() != 44 || !soDigitos(digitos))
        return usuario +
               u", a quantidade de caracteres é inválida para a Linha Digitável do boleto!\n"
               "Por favor, digite um código válido."_s;
    // A collection form of a utility or tax ("8…") carries its own digits; only its length counts.
    if (digitos.startsWith(u'8'))
        return std::nullopt;
    collection::engine::TRyBoleto boleto;
    const QString digito =
        boleto.Banco().BancoClass().DigitoCodigoBarras(digitos.left(4) + digitos.mid(5));
    if (digito != digitos.mid(4, 1))
        return usuario +
               u", o dígito verificador do código de barras não confere com a Linha Digitável do"
               " boleto!\nPor favor, digite um código válido."_s;
    return std::nullopt;
}

} // namespace tarvo::receipt
