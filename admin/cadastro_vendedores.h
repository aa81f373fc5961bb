#pragma once

// The sellers register (VD_VENDEDOR) of the current company: the commercial allowance with its
// limit and distribution, the handheld, counter selling with its numbering, the commission
// payment through titles, and the seller's additional price lists (VD_VENDEDOR_LSTPRC).

#include "admin/cadastro_usuario.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

app::MenuRoutine DireitoCadastroVendedores();

struct CadastroVendedor {
    std::optional<int> codVend; // empty: a new seller, numbered at the save
    QString nome;
    double com1 = 0;
    QString email;
    int codSupVda = 0;
    QString obs;
    QString habPda = QStringLiteral("N");
    QString idPda;
    QString habVerbaComercial = QStringLiteral("N");
    double vlrLimNegVb = 0;
    // The allowance's distribution as typed ("25,00"); empty: not filled.
    QString percEmpresa, percVendedor, percVendas, percInadimpl;
    QString balcao = QStringLiteral("N");
    QString codVendIntegracao;
    QString codLstPrc;
    QString lstPrcExclusivaAfv = QStringLiteral("N");
    QString ativo = QStringLiteral("S");
    QString cpf, rg, cnh, endereco, numero, complemento, bairro, uf, cep, telefones, celular,
        obsVendedor;
    int cidade = 0;
    QString spread;
    // Commission payment through titles: all or none.
    int codCliPgtoCom = 0, fpgBaixaCr = 0, codFornPgtoCom = 0, codDivPadCp = 0;
    QString tipoTitCp, serieTitCp, especieTitCp;
    int fpgLanctoCp = 0, fpgBaixaCp = 0;
};

// The first refusal of the save, with the sub-page and field to show; empty when it may go on.
struct RecusaVendedor {
    QString mensagem;
    QString pagina;
    QString campo;
    bool recusado() const { return !mensagem.isEmpty(); }
};
// Name, exclusive list, handheld chosen, the allowance's distribution summed in cents, then the
// commission payment. (A handheld linked to another seller is refused by the save.)
RecusaVendedor ValidaVendedor(const CadastroVendedor &v);

// The installation id of the counter numbering (KELM.INI [VENDEDORES] ID_NUMERACAO_BALCAO),
// empty by default: it applies where the handheld configuration's client id equals it.
QString IdInstalacaoNumeracaoBalcao();

// Saves the seller and returns its code, with the audit row of an alteration. The negative
// allowance limit is stored negative. With counter numbering a counter seller takes its typed
// integration code (refused when not a number or already used) and a regular seller the next
// free code. Throws tarvo::Error with the refusal. `idInstalacao` is IdInstalacaoNumeracaoBalcao().
int GravaVendedor(db::Database &db, const CadastroVendedor &v, int empresa,
                  const AutorCadastro &autor, const QString &idInstalacao);

// Deletes the seller unless a customer of the company has it; its additional lists go too.
void ExcluiVendedor(db::Database &db, int empresa, int codVend, const AutorCadastro &autor);

// Links an additional price list of the company to a saved seller (nullopt: a new seller,
// refused with "Vínculo de Múltiplas Listas só é permitido para cadastro de vendedor já salvo!").
void AdicionaListaVendedor(db::Database &db, int empresa, std::optional<int> codVend,
                           const QString &codLstPrc, const AutorCadastro &autor);
void RemoveListaVendedor(db::Database &db, int empresa, int codVend, const QString &codLstPrc,
                         const AutorCadastro &autor);

} // namespace tarvo::admin
