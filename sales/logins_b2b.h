#pragma once

// The B2B store logins of customers' additional contacts (TCLIENTES_CONTATOS_ADICIONAIS): one
// login row per contact and branch (TCLIENTES_LOGINS_B2B) with the names and e-mail the contact
// is known by in the branch's stores and the stores it is enabled on. The store integration
// writes back what it did per store (B2B_PRESTASHOP_INTEGRACAO_LOGINS); a login it processed is
// never removed here.

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// A refusal: the message and the field whose control takes the focus; empty when accepted.
struct RecusaLoginB2B {
    QString mensagem;
    QString campo;
    bool aceita() const { return mensagem.isEmpty(); }
};

struct LoginB2B {
    int codDiv = 0;
    QString nome;
    QString sobrenome;
    QString email;
    bool newsletter = false;
    QList<int> lojas; // the checked stores, in the check list's order
};

struct ContatoB2B {
    int codEmp = 0;
    int codCli = 0;
    int codContato = 0; // 0: a new contact, given its code by the save
    QString nome;
    QString telefone;
    QString email;
    bool comercial = false;
    bool financeiro = false;
    bool fiscal = false;
    QDate nascimento;
    QString genero; // "1" Masculino, "2" Feminino, empty
    QList<LoginB2B> logins;
};

// The check list's text form of a store selection: per store the length of its id, ":" and the
// id, all after one ";" (3 and 5 → ";1:31:5"); empty when none.
QString TextoLojasB2B(const QList<int> &lojas);
// The stores of a text form, in order; what cannot be read is left out.
QList<int> LojasDoTextoB2B(const QString &texto);
// B2B_LOJAS_HABILITADAS of a text form: the ids above 0 joined with "," ("3,12").
QString LojasHabilitadasB2B(const QString &texto);

// The first and the last word of a name (spaces reduced, the first 64 characters).
QString PrimeiraPalavraB2B(const QString &nome);
QString UltimaPalavraB2B(const QString &nome);

// The checks of the login row `indice` of the contact's rows, whose branch was `filialAoEditar`
// when its edit began (0 for a new row): branch chosen and not another row's, names and e-mail
// filled (the first blank one wins), the e-mail valid. Fields: COD_DIV, NOME_B2B, SOBRENOME_B2B,
// EMAIL_B2B.
RecusaLoginB2B VerificaLoginB2B(const QList<LoginB2B> &logins, int indice, int filialAoEditar);

// Writes the contact and its login rows in one transaction: a new contact gets the customer's
// next contact code, every login row carries the contact's codes, a removed row that the
// integration already processed refuses the whole save. The current company's customer only;
// rights "DoD2O - Ativação Logins" checked again. Sets `c.codContato`.
RecusaLoginB2B GravaContatoB2B(db::Database &db, ContatoB2B &c);

// Deletes the contact with its login rows in one transaction; refused while any of them was
// integrated in a store.
RecusaLoginB2B ExcluiContatoB2B(db::Database &db, int codEmp, int codCli, int codContato);

// Inside the transaction that deletes the contact: its login rows go with it. Throws
// tarvo::Error (rolling the delete back) when a login was integrated meanwhile; rights checked.
void ApagaLoginsContatoB2B(db::Database &db, int codEmp, int codCli, int codContato);

// Whether a login of the contact (in that branch, or in any when codDiv is 0) was integrated.
bool LoginB2BIntegrado(db::Database &db, int codEmp, int codCli, int codContato, int codDiv);

} // namespace tarvo::sales
