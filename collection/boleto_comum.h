#pragma once

// The rules the three boleto fillings share: dates, value, payer, guarantor, place of payment,
// demonstrative, contractual discount and instructions. A step that fails throws FalhaBoleto
// with the message the user sees.

#include "collection/boleto_modelo.h"
#include "collection/opcoes_carteira.h"
#include "collection/tipo_motor_boleto.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "collection/emite_boleto.h"

#include <QDate>
#include <QString>

namespace tarvo::receivables {

class FalhaBoleto : public Error {
public:
    using Error::Error;
};

// Thrown after a rule that has shown its own message: the filling returns false silently.
class BoletoJaInformado : public std::exception {};

struct DescontoBoleto {
    double valor = 0;
    double percentual = 0;
    QString tipo; // "1": the program computes and prints it
    QString texto;
};

struct BoletoComum {
    BoletoComum(const EntradasBoleto &e, const ParametrosBoleto &p);

    const EntradasBoleto &e;
    const ParametrosBoleto &p;
    collection::OpcoesCarteira opcoes;
    QDate vencimento;
    QDate emissao;
    QDate dataDocumento; // also the processing date
    double valor = 0;

    QString carteira(const char *campo) const;
    QString boleto(const char *campo) const;
    int filialBoleto() const;
    QString banco() const { return carteira("COD_BAN"); }

    // The branch row of the company located (COD_DIV;COD_EMP); false when there is none.
    bool localizaFilial(int filial) const;
    QString filial(const char *campo) const;

    void preencheSacado(collection::BoletoSacado &sacado, bool comNumeroEComplemento) const;
    // The place of payment; empty leaves the engine's.
    QString localPagamento() const;
    // The demonstrative followed by the engine's additional text.
    QString demonstrativo(collection::TipoMotorBoleto motor) const;
    DescontoBoleto desconto() const;
    // The instruction text; `protesto` true when the protest wording is in it.
    QString instrucoes(const DescontoBoleto &d, bool &protesto) const;

    // ACBr and Ry: the logo and the layout file of the wallet exist, the layout is a ".fr3".
    void verificaArquivos(collection::TipoMotorBoleto motor) const;
    // The title-number rule of a new boleto: the document number, or empty when the wallet does
    // not use it.
    QString numeroTitulo() const;
};

// "Msg.Original: " and the failure's text after the sentence.
QString comOriginal(const QString &frase, const std::exception &e);

// Runs the steps of one filling: true when they end, false after the failure's message
// ("ERRO ao imprimir boleto via <motor>!" for what no step reported itself).
template <class Passos>
bool executaPreenchimento(collection::TipoMotorBoleto motor, Passos &&passos)
{
    try {
        passos();
        return true;
    } catch (const BoletoJaInformado &) {
        return false;
    } catch (const FalhaBoleto &f) {
        MensagemSistema(f.message(), QStringLiteral("E"));
        return false;
    } catch (const std::exception &x) {
        MensagemSistema(comOriginal(QStringLiteral("ERRO ao imprimir boleto via %1! Entre em "
                                                   "contato com o suporte técnico!")
                                        .arg(collection::NomeMotorBoleto(motor)),
                                    x),
                        QStringLiteral("E"));
        return false;
    }
}

} // namespace tarvo::receivables
