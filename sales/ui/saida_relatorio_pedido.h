#pragma once

// Where the report order layouts go in the program: the order e-mail window while it is open
// (layouts 15, 16 and 21), else the print-range dialog's last choice for layout 21 (the screen
// or a PDF file), else the printer by name with no dialog.

#include <QStringList>

namespace tarvo::sales {

void InstalaSaidaRelatorioPedido();

// While alive, the PDF files the layouts write, in order: the range dialog says where its run's
// files went once the run has ended. Nothing is kept when no collector is alive.
class ColetaPdfsPedido {
public:
    ColetaPdfsPedido();
    ~ColetaPdfsPedido();
    ColetaPdfsPedido(const ColetaPdfsPedido &) = delete;
    ColetaPdfsPedido &operator=(const ColetaPdfsPedido &) = delete;
    const QStringList &pdfs() const { return pdfs_; }

private:
    friend void InstalaSaidaRelatorioPedido();
    QStringList pdfs_;
    ColetaPdfsPedido *anterior_;
};

} // namespace tarvo::sales
