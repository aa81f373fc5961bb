#pragma once

// The parameter rows of the Kelloggs (VD_PARAM_KELLOGGS) and JDE (VD_PARAM_JDE) files and the
// movement-type list checks those windows and the Genexis parameters share. One row per
// company, created by the company's seeding; the windows only alter it.

#include "framework/app/stored_code_lists.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// The four stored movement-type lists of a manufacturer's parameters, as typed.
struct ListasTiposMovtoDigitadas {
    QString venda;
    QString bonificacao;
    QString devolucao;
    QString transferencia;
};

// The first failed list check and the list it concerns ("venda", "bonificacao", "devolucao",
// "transferencia"). The sale list is required; the others are checked when filled. Only the
// form is checked (whole numbers separated by single commas), never VD_TIPOMOVTO.
struct FalhaListaTiposMovto {
    QString mensagem;
    QString lista;
};
std::optional<FalhaListaTiposMovto> ConfereListasTiposMovto(const ListasTiposMovtoDigitadas &l);

// Creates the company's Kelloggs and JDE rows when missing, with the given lists ('1' sends
// active customers and products only, '1' the invoices); an existing row is left as it is.
void GaranteParametrosKelloggsJde(db::Database &db, int empresa,
                                  const ListasTiposMovtoDigitadas &listas);

// Stores the JDE FTP password of the company sealed (db::sealCredential); an empty text
// clears it. The password is never read back into a list or a window.
void GravaSenhaFtpJde(db::Database &db, int empresa, const QString &senha);

// The company's Kelloggs or JDE row as the generation windows read it once when they open; a
// company without its row reads every field empty.
struct ParametrosArquivosFabricante {
    ListasTiposMovtoDigitadas listas;
    QString PARAM_ENV_CLI, PARAM_ENV_PRODS, DIR_ARQ_SERV, PARAM_EST_NFPD;
    QString TIPO_IMPRESSAO_SETOR; // JDE only

    bool semTiposMovto() const;
    // The four lists read into integers (a stored list of the wrong form throws Error).
    app::ListasTiposMovimento tiposMovto() const;
};
ParametrosArquivosFabricante LeParametrosKelloggs(db::Database &db, int empresa);
ParametrosArquivosFabricante LeParametrosJde(db::Database &db, int empresa);

// A "0"/"1" parameter read as a number; empty or not a number throws Error naming it.
int ParametroInteiroFabricante(const QString &valor, const QString &coluna);

} // namespace tarvo::integrations
