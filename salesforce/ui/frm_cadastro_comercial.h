#pragma once

// The maintenance template as the sales force's commercial registers use it: up to five search
// options, the record edited in the list's dataset but saved and deleted by the area's rules
// (which check the right again and write in one transaction), a refusal shown after the rule
// returned with its own kind, and the list read again on the saved row.

#include "framework/ui/frm_temp_manut.h"
#include "salesforce/cadastro_comercial.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QRadioButton;

namespace tarvo::salesforce {

class TfrmCadastroComercial : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCadastroComercial(QWidget *parent = nullptr);

    // The chosen option, 1 for the first.
    int opcao() const;
    QRadioButton *botaoOpcao(int opcao) const;

protected:
    // The options' titles, and which of them take only digits in the search edit.
    void montaOpcoes(const QStringList &titulos, const QList<int> &numericas = {});
    PesquisaComercial pesquisa() const;
    virtual void pesquisaCom(const PesquisaComercial &p) = 0;
    void Pesquisar() override { pesquisaCom(pesquisa()); }
    // On a click of "Todos os registros": the search as the box now says.
    virtual void todosRegistrosMudou();
    // On a click of an option, after the edit was emptied.
    virtual void opcaoMudou() {}

    // The refusal as a message of its kind, the detail page shown and the field's control
    // focused.
    void mostraRecusa(const RecusaComercial &recusa);
    // After the rule saved: the edit dropped, the list read again on the saved row.
    void concluiGravacao(const QString &chaves = {}, const QVariantList &valores = {});
    // "Deseja realmente excluir este registro?", only while browsing a row.
    bool confirmaExclusao();
    void concluiExclusao();
    bool inserindo() const;
    bool editando() const;
    db::Database &conexao() const;

private:
    void opcaoClicada();

    QList<QRadioButton *> opcoes_;
    QList<int> numericas_;
};

// Fills a lookup with (stored value, shown text) pairs, nothing chosen.
void preencheLookup(QComboBox *combo, const QList<QPair<QVariant, QString>> &itens);
// The rows of a query as lookup items: the first column stored, the others shown joined
// by " - ".
QList<QPair<QVariant, QString>> itensDaConsulta(db::Database &db, const QString &sql,
                                                const QVariantList &params);

} // namespace tarvo::salesforce
