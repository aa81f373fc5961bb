#pragma once

// Correction letters (CC-e) of authorised NF-e: the next number of a key, the check of the
// correction text, the letter's row (PRC_NFE_INSERE_CCE), its sending to the authority with the
// answer kept in the row and as a file, and the reading of a stored answer. The correction-letter
// window calls these; messages go through MensagemSistema.

#include "framework/core/ry_email.h"
#include "framework/report/page_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::nfe {

class TdmNFe;

// The company's next letter number of the key: 0 while a letter of the key is pending (CCE_CSTAT
// null or other than 135), else the highest number plus one (1 for the first).
int ProximaSequenciaCCe(db::Database &db, int empresa, const QString &chave);
// The refusal of a number (0 pending, above 20); empty for 1 to 20.
QString RecusaSequenciaCCe(int sequencia);

// The correction text as saved: trimmed, "<" and ">" dropped. `valido` is false when it holds a
// character the letter cannot carry; `texto` is then the cleaned text, for review.
struct TextoCorrecao {
    QString texto;
    bool valido = true;
};
TextoCorrecao ValidaTextoCCe(const QString &digitado);
// The save's checks of the text, in order: under 15 characters after trimming, then the
// characters; the message shown and false.
bool AceitaTextoCCe(const QString &digitado, QString &salvo);

struct CartaCorrecao {
    int empresa = 0;
    int filial = 0;
    int codLanc = 0;
    int numero = 0; // CCE_NRO_CORRECAO; InsereCCe draws it for a new letter
    int nf = 0;
    QString serie;
    QString chave;
    QString texto; // as saved
};

// The rights of the letters ("Nota Fiscal", menu 1, item 20): the rules below ask the acting
// user's insert, change or delete right in the letter's company before they write.
inline constexpr int kMenuCartaCorrecao = 1;
inline constexpr int kItemCartaCorrecao = 20;

// Writes a new letter in its own transaction: its number drawn under the invoice row's lock, so
// that two workstations never give one key the same number. Throws Error with the refusal
// (pending letter, 20 letters) when no number can be given, and the rights message when
// codUsuario may not insert letters.
void InsereCCe(db::Database &db, CartaCorrecao &carta, int codUsuario, const QString &nomeUsuario);

struct PRC_NFE_INSERE_CCE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PCCE_NRO_CORRECAO = 0;
    int PNF = 0;
    QString PSERIE;
    QDateTime PDATA;
    QString PNFE_CHAVEACESSO;
    int PCCE_EMAIL_FLAG = 0;
    int PCOD_USER_CADASTRO = 0;
    QString PNOME_USER_CADASTRO;
    QDateTime PDT_CADASTRO;
    QString PCCE_TEXTO_CORRECAO;
};

// The letter's NFE_CARTA_CORRECAO row, new or altered by its key (company, branch, invoice and
// number).
void PRC_NFE_INSERE_CCE(db::Database &db, const PRC_NFE_INSERE_CCE_Args &a);
// A pending letter's new text; a registered letter (CCE_CSTAT 135) keeps the text the authority
// took. False when no pending letter was changed. Needs codUsuario's change right.
bool AlteraTextoCCe(db::Database &db, const CartaCorrecao &carta, int codUsuario);
// Deletes a pending letter; a registered one is never deleted. False when nothing was deleted.
// Needs codUsuario's delete right.
bool ExcluiCCe(db::Database &db, const CartaCorrecao &carta, int codUsuario);

// The answer file of a letter under the branch's PATHXML_CCE.
QString ArquivoRespostaCCe(const QString &pasta, int nf, int numero, const QString &chave);

// What the letter's window reads of a stored answer (retEvento/infEvento of procEventoNFe).
struct RetornoCCe {
    QString cStat;
    QString xMotivo;
    QString dhRegEvento;
    QString nProt;
};
// Throws Error when the text is not a processed event.
RetornoCCe LeRetornoCCe(const QByteArray &documento);

// Sends the letter (its branch's NF-e parameters loaded) and records the answer: 135 stores the
// processed event and the registration, 573 takes them from the letter's stored answer, any
// other leaves it pending; each outcome shows its message. True when the letter is registered
// and its answer file written.
bool EnviaCCe(TdmNFe &dm, const CartaCorrecao &carta);

// The registered letter's A4 print, for the user who prints it. Throws Error for a letter that
// is not registered (only those print).
report::Document RelatorioCartaCorrecao(db::Database &db, const CartaCorrecao &carta,
                                        const QString &usuario, const QDateTime &emissao);

// The recipient of the letter's invoice: the customer, or the supplier for CPG 99.
struct DestinatarioCCe {
    QString razaoSocial;
    QString email;
    QString cnpj;
};
DestinatarioCCe DestinatarioDaNota(db::Database &db, int empresa, int filial, int codLanc);

// E-mails the letter's answer file to the recipient, through the branch's mail parameters and the
// SMTP password of the secret store. A recipient without an address is refused before any mail
// parameter is read. The outcome is shown; true when the server took it.
bool EnviaEmailCCe(TdmNFe &dm, const CartaCorrecao &carta,
                   const EmailOptions &opcoes = EmailOptions());

// What the letter's window shows of an invoice (adodtsInfNFE).
struct InfNFeCCe {
    bool encontrada = false;
    int filial = 0;
    int codLanc = 0;
    int nf = 0;
    QString serie;
    QString chave;
    int codCli = 0;
    double valor = 0;
    QDateTime emissao;
    QString flag;
    QString situacao;
    QString status;
    DestinatarioCCe destinatario;
};
// The company's invoice by key when it is given, else by branch, number and series (trimmed).
InfNFeCCe CarregaInfNFe(db::Database &db, int empresa, int filial, const QString &nf,
                        const QString &serie, const QString &chave);
// The refusal of an invoice for a new letter: cancelled, denied; empty when it may take one.
QString RecusaNotaCCe(const InfNFeCCe &nota);

// The list's filter.
struct FiltroCCe {
    enum class Tipo { Todos, Destinatario, Numero, Periodo };
    Tipo tipo = Tipo::Todos;
    QString texto;           // recipient
    bool semelhanca = false; // recipient containing the text
    QString nfInicial, nfFinal, serie;
    QDate dataInicial, dataFinal;
};
// Opens `lista` on the company's letters with their invoice and recipient (DESTINATARIO), the
// filter's values bound, and the columns titled.
void PesquisaCCe(db::Dataset &lista, int empresa, const FiltroCCe &filtro);

} // namespace tarvo::nfe
