#pragma once

// ":: PCP - Necessidades vs Capacidade ::": the posts making a plan's products with their
// available hours, each post's products against batch and capacity, critiques and marks. Reads
// only.

#include "production/capacidade_postos.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::production {

class TfrmPCPNecesXCapac : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPCPNecesXCapac(QWidget *parent = nullptr);

    static QString Caption(); // ":: PCP - Necessidades vs Capacidade ::"

    // The plan search, then UsaPlano (a cleared window when the search lists nothing).
    void actPesquisarExecute();
    void UsaPlano(int codPlano);
    void actValidacoesExecute();
    void actImprimirExecute();

    QLineEdit *edtCodPlano = nullptr;
    QLineEdit *edtDescPlano = nullptr;
    QLineEdit *edtFilial = nullptr;
    QLineEdit *edtDataIni = nullptr;
    QLineEdit *edtDataFim = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnValidacoes = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;
    QTableWidget *grdPostos = nullptr;
    QTableWidget *grdItens = nullptr;

private:
    void montaTela();
    void limpa();
    void mostraPostos();
    void mostraItens();

    QList<PostoCapacidade> postos_;
};

} // namespace tarvo::production
